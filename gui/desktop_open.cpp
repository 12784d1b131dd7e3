/*
 * Sends requests to open an address through one process-wide opener, and to QDesktopServices while
 * that opener is empty. Replacing it hands back the previous one, so replacements can nest if they
 * are undone in reverse order.
 */
#include "gui/desktop_open.h"

#include <QDesktopServices>

#include <utility>

#include "base/norlith_error.h"
#include "gui/qt_text.h"

namespace vettra {
namespace {

TDesktopOpener& CurrentOpener() {
  static TDesktopOpener opener;
  return opener;
}

}  // namespace

bool OpenWithDesktop(const QUrl& aUrl) {
  const TDesktopOpener& opener = CurrentOpener();
  return opener ? opener(aUrl) : QDesktopServices::openUrl(aUrl);
}

void OpenFileWithDesktop(const std::filesystem::path& aFile) {
  if (!OpenWithDesktop(QUrl::fromLocalFile(ToQString(aFile.u16string()))))
    throw ENorlith("No application could open " + aFile.string() + ".");
}

TDesktopOpener SetDesktopOpener(TDesktopOpener aOpener) {
  return std::exchange(CurrentOpener(), std::move(aOpener));
}

// FPrevious is declared after opened and answer, so both exist before the recorder that uses them
// is installed.
TScopedRecordingDesktopOpener::TScopedRecordingDesktopOpener()
    : FPrevious(SetDesktopOpener([this](const QUrl& aUrl) {
        opened.push_back(aUrl);
        return answer;
      })) {}

TScopedRecordingDesktopOpener::~TScopedRecordingDesktopOpener() {
  SetDesktopOpener(std::move(FPrevious));
}

}  // namespace vettra
