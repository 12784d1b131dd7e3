/*
 * Sends each message along one path: ShowMessage builds a record, gives it to the observer if
 * there is one, then to the boxes in force, and hands their answer back. Both hooks are borrowed
 * pointers held without a lock, so an installed object has to outlive its installation, and hooks
 * should not be swapped while another thread shows a message.
 */
#include "platform/message_boxes.h"

#include <cstdio>

#include "platform/text.h"

namespace vettra::platform {

namespace {
StderrMessageBoxes stderrBoxes;
MessageBoxes* current = nullptr;
MessageObserver observer = nullptr;

const char* KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error:
      return "error";
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Information:
      return "information";
    case MessageKind::Question:
      return "question";
  }
  return "message";
}
}  // namespace

MessageBoxes& CurrentMessageBoxes() {
  return current ? *current : stderrBoxes;
}

MessageBoxes* InstallMessageBoxes(MessageBoxes* boxes) {
  // Null here means standard error was in force, and passing it back restores that. Nested
  // installers therefore have to undo in reverse order.
  MessageBoxes* previous = current;
  current = boxes;
  return previous;
}

MessageObserver InstallMessageObserver(MessageObserver replacement) {
  MessageObserver previous = observer;
  observer = replacement;
  return previous;
}

MessageResult ShowMessage(MessageKind kind, std::u16string caption, std::u16string text,
                          MessageButtons buttons) {
  const MessageRecord message{kind, std::move(caption), std::move(text), buttons};
  if (observer) observer(message);
  return CurrentMessageBoxes().Show(message);
}

MessageResult StderrMessageBoxes::Show(const MessageRecord& message) {
  std::fprintf(stderr, "%s: %s: %s\n", KindName(message.kind), Utf16ToUtf8(message.caption).c_str(),
               Utf16ToUtf8(message.text).c_str());
  // No one is there to press a button, so Cancel and No are never the answer: YesNoCancel gives
  // Yes.
  switch (message.buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageResult::Yes;
  }
  return MessageResult::Ok;
}

MessageResult RecordingMessageBoxes::Show(const MessageRecord& message) {
  shown.push_back(message);
  return answer;
}

}  // namespace vettra::platform
