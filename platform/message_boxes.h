#pragma once

// Message boxes behind one interface: the windows install a Qt implementation, the host's batch
// mode one that writes to standard error, tests one that records.

#include <string>
#include <vector>

namespace vettra::platform {

enum class MessageKind { Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageRecord {
  MessageKind kind;
  std::u16string caption;
  std::u16string text;
  MessageButtons buttons;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageResult Show(const MessageRecord& message) = 0;
};

// The implementation in force; standard error until another is installed.
MessageBoxes& CurrentMessageBoxes();
// Installs `boxes` (borrowed) and returns the one it replaces; null restores standard error.
MessageBoxes* InstallMessageBoxes(MessageBoxes* boxes);

MessageResult ShowMessage(MessageKind kind, std::u16string caption, std::u16string text,
                          MessageButtons buttons = MessageButtons::Ok);

// Sees every message before the boxes in force show it, whichever they are; null for none.
// Returns the observer it replaces.
using MessageObserver = void (*)(const MessageRecord& message);
MessageObserver InstallMessageObserver(MessageObserver observer);

// Writes every message to standard error and answers as if the first button were pressed.
class StderrMessageBoxes : public MessageBoxes {
 public:
  MessageResult Show(const MessageRecord& message) override;
};

// Records every message and answers with `answer` (tests).
class RecordingMessageBoxes : public MessageBoxes {
 public:
  MessageResult Show(const MessageRecord& message) override;
  std::vector<MessageRecord> shown;
  MessageResult answer = MessageResult::Ok;
};

// Installs a recorder for the lifetime of the object.
class ScopedRecordingMessageBoxes : public RecordingMessageBoxes {
 public:
  ScopedRecordingMessageBoxes() : previous_(InstallMessageBoxes(this)) {}
  ~ScopedRecordingMessageBoxes() override { InstallMessageBoxes(previous_); }

 private:
  MessageBoxes* previous_;
};

}  // namespace vettra::platform
