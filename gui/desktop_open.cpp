#include "gui/desktop_open.h"

#include <QDesktopServices>

#include <utility>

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

TDesktopOpener SetDesktopOpener(TDesktopOpener aOpener) {
  return std::exchange(CurrentOpener(), std::move(aOpener));
}

TScopedRecordingDesktopOpener::TScopedRecordingDesktopOpener()
    : FPrevious(SetDesktopOpener([this](const QUrl& aUrl) {
        opened.push_back(aUrl);
        return answer;
      })) {}

TScopedRecordingDesktopOpener::~TScopedRecordingDesktopOpener() {
  SetDesktopOpener(std::move(FPrevious));
}

}  // namespace vettra
