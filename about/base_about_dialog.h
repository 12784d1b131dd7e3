#pragma once

// The About box: the product's title and version from a file's version block, the computer it
// runs on, a button that starts a system-information program, and the maker's contact links.

#include <QDialog>
#include <QLabel>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QFrame;
class QPushButton;
class QTabWidget;

namespace vettra {

// A label that acts on a click: blue, underlined, with the hand cursor.
class TLinkLabel : public QLabel {
 public:
  explicit TLinkLabel(QWidget* aParent);
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
};

class TBaseAboutDialog : public QDialog {
  Q_OBJECT

 public:
  // Bit 0 of Execute's options: centre on the desktop rather than on the owner.
  static constexpr int32_t kCenterOnDesktop = 1;

  // Shows the About box of aFileName's version block (empty: the library's own file) modally,
  // owned by aOwner (which frees it later; without an owner it is freed at once). An error
  // while creating or showing the window frees it and goes no further.
  static void Execute(QWidget* aOwner, int32_t aOptions = 0,
                      const std::filesystem::path& aFileName = {}) {
    ExecuteAs<TBaseAboutDialog>(aOwner, aOptions, aFileName);
  }
  // The same for a derived About window, which brings its own form.
  template <typename TDialog>
  static void ExecuteAs(QWidget* aOwner, int32_t aOptions, const std::filesystem::path& aFileName);

  // Opens the user's mail program with a new message to aRecipient (8-bit text in the ANSI
  // code page, or UTF-16); nothing happens when there is no mail program.
  static void MailTo(QWidget* aOwner, std::string_view aRecipient);
  static void MailTo(QWidget* aOwner, std::u16string_view aRecipient);

  explicit TBaseAboutDialog(QWidget* aOwner = nullptr);

  QWidget* LeftPanel;
  QWidget* IconPanel;
  QLabel* ProgramIcon;
  QWidget* MainPanel;
  QLabel* Logo;
  QLabel* ProductName;
  QLabel* Version;
  QFrame* Bevel1;
  QTabWidget* InfoPageControl;
  QWidget* SystemSheet;
  QWidget* NorlithSheet;
  QWidget* AuthorSheet;
  QWidget* CommentsSheet;
  QLabel* ProcessorLabel;
  QLabel* WinVerLabel;
  QLabel* PhysMemLabel;
  QLabel* PhysAvailLabel;
  QLabel* PagingFileLabel;
  QLabel* PagingAvailLabel;
  QPushButton* SystemInfoButton;
  TLinkLabel* EMailLabel;
  TLinkLabel* WebPageLabel;
  QLabel* PhoneLabel;
  QLabel* FaxLabel;
  TLinkLabel* Address1Label;
  TLinkLabel* Address2Label;
  QLabel* DefCommentStatic;
  QWidget* ButtonsPanel;
  QPushButton* OkButton;

  // Escape closes the window as OK does, with result 1.
  void reject() override;

  // The program the System Info button starts; empty (and the button disabled) when none.
  const std::filesystem::path& SystemInfoProgram() const { return FSystemInfoProgram; }

 protected:
  // Fills the window from the file's version block and the system; derived windows add to it.
  virtual void FormCreate();

  void SystemInfoButtonClick();
  void EMailLabelClick();
  void WebPageLabelClick();
  void AddressLabelClick();

 private:
  // The file that Execute was given; empty means the library's own.
  static std::filesystem::path& FileName();
  static void ShowModalOwned(TBaseAboutDialog* aDialog, QWidget* aOwner, int32_t aOptions);

  std::u16string FMapSearch;
  std::filesystem::path FSystemInfoProgram;
};

template <typename TDialog>
void TBaseAboutDialog::ExecuteAs(QWidget* aOwner, int32_t aOptions,
                                 const std::filesystem::path& aFileName) {
  FileName() = aFileName;
  TDialog* dialog = nullptr;
  try {
    dialog = new TDialog(aOwner);
    static_cast<TBaseAboutDialog*>(dialog)->FormCreate();  // the derived window's own, if any
  } catch (const std::exception&) {
    delete dialog;
    return;
  }
  ShowModalOwned(dialog, aOwner, aOptions);
}

}  // namespace vettra
