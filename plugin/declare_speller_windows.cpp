// The real windows of a run, and the application object they need. The host may be a plain
// program without any: the plug-in then creates its own, on the host's thread, for the run, when
// a display answers or QT_QPA_PLATFORM names a platform that can start.

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <memory>
#include <string>
#include <typeinfo>

#include "base/norlith_error.h"
#include "gui/qt_text.h"
#include "platform/message_boxes.h"
#include "plugin/declare_speller.h"
#include "plugin/window_platform.h"
#include "review/progress_dialog.h"
#include "review/speller_confirm_dialog.h"

namespace vettra {

namespace {

// The message boxes of an interactive run: real windows.
class QtMessageBoxes : public platform::MessageBoxes {
 public:
  platform::MessageResult Show(const platform::MessageRecord& aMessage) override {
    using platform::MessageButtons;
    using platform::MessageResult;
    QMessageBox::Icon icon = QMessageBox::Critical;
    switch (aMessage.kind) {
      case platform::MessageKind::Error:
        icon = QMessageBox::Critical;
        break;
      case platform::MessageKind::Warning:
        icon = QMessageBox::Warning;
        break;
      case platform::MessageKind::Information:
        icon = QMessageBox::Information;
        break;
      case platform::MessageKind::Question:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (aMessage.buttons) {
      case MessageButtons::Ok:
        buttons = QMessageBox::Ok;
        break;
      case MessageButtons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
      case MessageButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
      case MessageButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(icon, ToQString(aMessage.caption), ToQString(aMessage.text), buttons);
    switch (box.exec()) {
      case QMessageBox::Cancel:
        return MessageResult::Cancel;
      case QMessageBox::Yes:
        return MessageResult::Yes;
      case QMessageBox::No:
        return MessageResult::No;
      default:
        return MessageResult::Ok;
    }
  }
};

class QtRunWindows : public IQaRunWindows {
 public:
  QtRunWindows() {
    if (!QCoreApplication::instance()) {
      // Qt ends the process when its platform cannot start, and offscreen windows nobody sees
      // would wait for good: without a display that answers the run goes unattended.
      const TWindowPlatform platform = ChooseWindowPlatform();
      if (!platform.Failure.empty()) throw ENorlith(platform.Failure);
      if (!platform.Platform.empty()) {
        FPlatform = platform.Platform;
        FArgv[2] = FPlatform.data();
        FArgc = 3;
      }
      FApplication = std::make_unique<QApplication>(FArgc, FArgv);
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw ENorlith("The host's application object cannot show windows.");
    // Message boxes become windows, unless a host or a test installed its own.
    if (typeid(platform::CurrentMessageBoxes()) == typeid(platform::StderrMessageBoxes)) {
      FPreviousBoxes = platform::InstallMessageBoxes(&FBoxes);
      FBoxesInstalled = true;
    }
  }

  ~QtRunWindows() override {
    TProgressDialog::FreeGlobal();
    if (FBoxesInstalled) platform::InstallMessageBoxes(FPreviousBoxes);
  }

  void CreateProgressWindow() override {
    TProgressDialog::FreeGlobal();
    new TProgressDialog();  // enters itself as the global window
  }
  void FreeProgressWindow() override { TProgressDialog::FreeGlobal(); }
  bool UserCancelled() override {
    const TProgressDialog* progress = TProgressDialog::Global();
    return progress && progress->UserCancel();
  }
  void AddSegment() override {
    if (TProgressDialog* progress = TProgressDialog::Global()) progress->AddSegment();
  }
  int32_t Execute(TOptions& aOptions, const TSegmentDataList& aSegments,
                  TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                  std::shared_ptr<IVtSpeller> aSpeller, int32_t& aUnreviewed,
                  const TWindowLayout& aLayout,
                  std::optional<TWindowLayout>& aClosedLayout) override {
    return TSpellerConfirmDialog::Execute(nullptr, aOptions, aSegments, aConfirmed, aDiscarded,
                                          std::move(aSpeller), &aUnreviewed, aLayout,
                                          &aClosedLayout);
  }

 private:
  // QApplication keeps references to these for its whole life.
  char FName[16] = "VettraQASpeller";
  char FPlatformOption[10] = "-platform";
  std::string FPlatform;
  char* FArgv[4] = {FName, FPlatformOption, nullptr, nullptr};
  int FArgc = 1;
  std::unique_ptr<QApplication> FApplication;
  QtMessageBoxes FBoxes;
  platform::MessageBoxes* FPreviousBoxes = nullptr;
  bool FBoxesInstalled = false;
};

}  // namespace

std::unique_ptr<IQaRunWindows> CreateQtRunWindows() {
  return std::make_unique<QtRunWindows>();
}

}  // namespace vettra
