/*
 * Lets the user type or browse for a folder and makes sure it exists before accepting it.
 * AddendumsDir carries the value both ways: ShowModal copies it into the edit, and done takes the
 * edit's text back on OK or empties it on another close. The Browse button changes only the edit,
 * so nothing is created on disk until OK.
 */
#include "addendum/addendums_dir_dialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "addendum/user_data_dir.h"
#include "gui/dialog_font.h"
#include "gui/qt_text.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/text.h"

namespace vettra {

namespace {
constexpr int kModalResultOk = 1;
constexpr int kModalResultCancel = 2;
constexpr char16_t kUnableToCreate[] = u"Unable to create directory";
}  // namespace

TAddendumsDirDialog::TAddendumsDirDialog(QWidget* aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("AddendumsDirDialog");
  setWindowTitle("Set Addendum Folder");
  SetDialogFont(this);
  resize(486, 100);

  Panel = new QWidget(this);
  Label1 = new QLabel("Addendum &Folder", Panel);
  Label1->move(8, 8);
  AddendumDirEdit = new QLineEdit(Panel);
  AddendumDirEdit->setObjectName("AddendumDirEdit");
  // Tab skips the edit, but a click or the label's Alt+F still reaches it.
  AddendumDirEdit->setFocusPolicy(Qt::ClickFocus);
  Label1->setBuddy(AddendumDirEdit);
  BrowseButton = new QPushButton("...", Panel);
  BrowseButton->setObjectName("BrowseButton");
  // The first button to get the focus (the edit takes none from Tab): Return still means OK.
  BrowseButton->setAutoDefault(false);
  OKButton = new QPushButton("&OK", Panel);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  CancelButton = new QPushButton("&Cancel", Panel);
  CancelButton->setObjectName("CancelButton");

  connect(BrowseButton, &QPushButton::clicked, this, &TAddendumsDirDialog::BrowseButtonClick);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });
}

// Places the children by hand, keeping 8 pixels free at the right and bottom. At a width of 486
// the edit spans 8 to 441, the browse button 445 to 478, and Cancel ends at 478 too.
void TAddendumsDirDialog::resizeEvent(QResizeEvent* aEvent) {
  QDialog::resizeEvent(aEvent);
  const int width = aEvent->size().width();
  const int height = aEvent->size().height();
  Panel->setGeometry(0, 0, width, height);
  AddendumDirEdit->setGeometry(8, 27, width - 53, 21);
  BrowseButton->setGeometry(width - 41, 26, 33, 23);
  OKButton->setGeometry(width - 164, height - 33, 75, 25);
  CancelButton->setGeometry(width - 83, height - 33, 75, 25);
}

int TAddendumsDirDialog::ShowModal() {
  // Runs before exec, so an exception thrown here leaves no window open.
  if (AddendumsDir.empty()) AddendumsDir = DefaultAddendumsDir();
  AddendumDirEdit->setText(ToQString(AddendumsDir));
  return exec();
}

void TAddendumsDirDialog::BrowseButtonClick() {
  const QString chosen = QFileDialog::getExistingDirectory(this, "Select Directory for Addendums",
                                                           AddendumDirEdit->text().trimmed(),
                                                           QFileDialog::ShowDirsOnly);
  // An empty result means the folder dialog was cancelled; the typed text then stays.
  if (!chosen.isEmpty()) AddendumDirEdit->setText(chosen.trimmed());
}

// Both buttons and Escape end here. QDialog::done is what closes the window, so returning without
// it after an error keeps the dialog open for another try. Until then AddendumsDir holds the
// refused text.
void TAddendumsDirDialog::done(int aResult) {
  if (aResult != kModalResultOk) {
    AddendumsDir.clear();
    QDialog::done(kModalResultCancel);
    return;
  }
  AddendumsDir = ToU16(AddendumDirEdit->text());
  std::u16string error;
  if (AddendumsDir.empty()) {
    error = kUnableToCreate;
  } else {
    std::error_code ec;
    const std::filesystem::path folder = platform::ToPath(AddendumsDir);
    std::filesystem::create_directories(folder, ec);
    // The path must be a folder afterwards, whatever create_directories reported. A status query
    // that fails counts as no folder too.
    if (!ec && !std::filesystem::is_directory(folder, ec))
      ec = std::make_error_code(std::errc::not_a_directory);
    // Closing with OK on a folder that is not there would hand the caller a folder that holds
    // nothing and never can.
    if (ec)
      error = std::u16string(kUnableToCreate) + u"\n" + AddendumsDir + u": " +
              platform::Utf8ToUtf16(ec.message());
  }
  if (!error.empty()) {
    platform::ShowMessage(platform::MessageKind::Error, ToU16(windowTitle()), error);
    return;
  }
  QDialog::done(kModalResultOk);
}

void TAddendumsDirDialog::reject() {
  done(kModalResultCancel);
}

}  // namespace vettra
