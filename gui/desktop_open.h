#pragma once

// Opening a file or an address with the desktop's default handler (an editor for a text file,
// the mail program for a mailto: address, the browser for a web address). Every window opens
// things through OpenWithDesktop, so tests can put a recorder in place of the desktop.

#include <QUrl>

#include <filesystem>
#include <functional>
#include <vector>

namespace vettra {

// Answers whether the handler was started.
using TDesktopOpener = std::function<bool(const QUrl&)>;

// Hands the address to the opener in force (QDesktopServices::openUrl unless replaced).
bool OpenWithDesktop(const QUrl& aUrl);

// Opens a file with its default application; raises ENorlith naming the file when the desktop
// has none, so that the window shows it in its error box.
void OpenFileWithDesktop(const std::filesystem::path& aFile);

// Installs aOpener and returns the one it replaces; an empty one restores the desktop's.
TDesktopOpener SetDesktopOpener(TDesktopOpener aOpener);

// Records every address instead of opening it, for the lifetime of the object (tests).
class TScopedRecordingDesktopOpener {
 public:
  TScopedRecordingDesktopOpener();
  ~TScopedRecordingDesktopOpener();
  TScopedRecordingDesktopOpener(const TScopedRecordingDesktopOpener&) = delete;
  TScopedRecordingDesktopOpener& operator=(const TScopedRecordingDesktopOpener&) = delete;

  std::vector<QUrl> opened;
  bool answer = true;  // what the recorder reports back

 private:
  TDesktopOpener FPrevious;
};

}  // namespace vettra
