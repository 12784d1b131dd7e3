/*
 * Builds the About window and runs it. ExecuteAs stores the file in the static FileName,
 * constructs the dialog, calls FormCreate and hands the window to ShowModalOwned. The constructor
 * only lays out widgets with placeholder or empty texts; FormCreate then fills them from the
 * version block, the system and the contact settings, so it must run before the window is shown.
 * The link handlers later read their addresses back from the label texts and from the map template
 * that FormCreate stored.
 */
#include "about/base_about_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

#include "about/about_rules.h"
#include "about/about_settings.h"
#include "about/system_info.h"
#include "about/version_info.h"
#include "gui/desktop_open.h"
#include "gui/dialog_font.h"
#include "gui/qt_text.h"
#include "platform/codepage.h"
#include "platform/number_locale.h"

namespace vettra {

namespace fs = std::filesystem;

// The font and palette are copied, changed and set back, because the widget hands them out
// read-only.
TLinkLabel::TLinkLabel(QWidget* aParent) : QLabel(aParent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  setPalette(palette);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* aEvent) {
  QLabel::mouseReleaseEvent(aEvent);
  // Acting on the release, and only inside the label, lets the user cancel by dragging off it. The
  // last test is needed because calling an empty std::function throws.
  if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()) &&
      OnClick)
    OnClick();
}

namespace {

// The parent owns the label, so callers need not delete it. The size fits aText as given here; a
// later change of text or font needs another adjustSize.
QLabel* NewLabel(QWidget* aParent, const char* aName, const QString& aText, int aX, int aY) {
  auto* label = new QLabel(aText, aParent);
  label->setObjectName(aName);
  label->move(aX, aY);
  label->adjustSize();
  return label;
}

// The memory table's columns end at these right edges. The design's 58-pixel columns (ending
// at 184 and 256) hold six digits; today's memory needs eight or nine, so the columns are wider
// and the second one ends further right.
constexpr int kTotalRight = 206;
// With values 80 pixels wide, the columns span 126 to 206 and 210 to 290, which leaves 4 pixels
// between them.
constexpr int kAvailableRight = 290;
constexpr int kValueWidth = 80;

// A right-aligned value of the memory table, ending at aRight.
QLabel* NewValueLabel(QWidget* aParent, const char* aName, int aRight, int aY) {
  // The sample text only gives the label its height; the width is then fixed, so that right
  // alignment holds the edge at aRight. Later texts must go in with setText, since SetText would
  // shrink the label and move that edge.
  QLabel* label = NewLabel(aParent, aName, "888.888", aRight - kValueWidth, aY);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->resize(kValueWidth, label->height());
  return label;
}

TLinkLabel* NewLinkLabel(QWidget* aParent, const char* aName, int aX, int aY) {
  auto* label = new TLinkLabel(aParent);
  label->setObjectName(aName);
  label->move(aX, aY);
  return label;
}

// Resizing matters because these labels start out empty or with a placeholder, and a longer text
// would be cut off at the old size. It also fits a link's clickable area to its text.
void SetText(QLabel* aLabel, std::u16string_view aText) {
  aLabel->setText(ToQString(aText));
  aLabel->adjustSize();
}

}  // namespace

// One path shared by all About windows: ExecuteAs writes it just before it constructs the dialog,
// and FormCreate reads it.
fs::path& TBaseAboutDialog::FileName() {
  static fs::path fileName;
  return fileName;
}

TBaseAboutDialog::TBaseAboutDialog(QWidget* aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("BaseAboutDialog");
  setWindowTitle("About");
  // This comes before the child widgets because the title font below is copied from the dialog's
  // own.
  SetDialogFont(this);
  setFixedSize(402, 350);

  LeftPanel = new QWidget(this);
  LeftPanel->setObjectName("LeftPanel");
  LeftPanel->setGeometry(0, 0, 75, 350);
  IconPanel = new QFrame(LeftPanel);
  IconPanel->setObjectName("IconPanel");
  IconPanel->setGeometry(14, 14, 36, 36);
  ProgramIcon = new QLabel(IconPanel);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(2, 2, 32, 32);
  ProgramIcon->setScaledContents(true);

  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  // The two panels fill the fixed width between them: 75 + 327 = 402.
  MainPanel->setGeometry(75, 0, 327, 350);

  Logo = NewLabel(MainPanel, "Logo", "Norlith", 8, 8);
  QFont logoFont("Times New Roman");
  logoFont.setPixelSize(40);
  Logo->setFont(logoFont);
  QPalette blue = Logo->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Logo->setPalette(blue);
  Logo->adjustSize();

  ProductName = new QLabel("Title", MainPanel);
  ProductName->setObjectName("ProductName");
  ProductName->setGeometry(8, 56, 281, 36);
  QFont titleFont = font();
  // The size is set in pixels because the shrinking loop in FormCreate reads pixelSize, which is
  // -1 for a font sized in points.
  titleFont.setPixelSize(29);
  ProductName->setFont(titleFont);

  Version = NewLabel(MainPanel, "Version", "Version %d.%d Build (%d.%d)", 16, 96);

  Bevel1 = new QFrame(MainPanel);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(0, 131, 321, 2);

  InfoPageControl = new QTabWidget(MainPanel);
  InfoPageControl->setObjectName("InfoPageControl");
  InfoPageControl->setGeometry(6, 140, 306, 166);
  InfoPageControl->setFocusPolicy(Qt::NoFocus);

  // The sheets are created without a parent; addTab hands them to the tab widget, which then owns
  // them.
  SystemSheet = new QWidget;
  SystemSheet->setObjectName("SystemSheet");
  ProcessorLabel = NewLabel(SystemSheet, "ProcessorLabel", "", 6, 8);
  WinVerLabel = NewLabel(SystemSheet, "WinVerLabel", "", 6, 24);
  for (auto [text, right] :
       {std::pair{"Total", kTotalRight}, std::pair{"Available", kAvailableRight}}) {
    QLabel* heading = NewLabel(SystemSheet, text, text, 0, 48);
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    heading->adjustSize();
    // The left position depends on the width in the underlined font, so the heading is created at
    // 0 and moved only after it has been resized.
    heading->move(right - heading->width(), 48);
  }
  NewLabel(SystemSheet, "PhysMemCaption", "Physical memory (Kb):", 6, 64);
  NewLabel(SystemSheet, "PagingFileCaption", "Paging file (Kb):", 6, 80);
  PhysMemLabel = NewValueLabel(SystemSheet, "PhysMemLabel", kTotalRight, 64);
  PhysAvailLabel = NewValueLabel(SystemSheet, "PhysAvailLabel", kAvailableRight, 64);
  PagingFileLabel = NewValueLabel(SystemSheet, "PagingFileLabel", kTotalRight, 80);
  PagingAvailLabel = NewValueLabel(SystemSheet, "PagingAvailLabel", kAvailableRight, 80);
  SystemInfoButton = new QPushButton("&System Info...", SystemSheet);
  SystemInfoButton->setObjectName("SystemInfoButton");
  SystemInfoButton->setGeometry(6, 104, 89, 25);
  // Buttons in a QDialog are auto-default, so without this Enter would start the program while
  // this button has the focus, instead of pressing OK.
  SystemInfoButton->setAutoDefault(false);
  InfoPageControl->addTab(SystemSheet, "System Info");

  NorlithSheet = new QWidget;
  NorlithSheet->setObjectName("NorlithSheet");
  NewLabel(NorlithSheet, "EMailCaption", "e-mail:", 6, 8);
  NewLabel(NorlithSheet, "WebCaption", "Web:", 6, 24);
  NewLabel(NorlithSheet, "PhoneCaption", "Phone:", 6, 48);
  NewLabel(NorlithSheet, "FaxCaption", "Fax:", 6, 64);
  NewLabel(NorlithSheet, "AddressCaption", "Address:", 6, 88);
  EMailLabel = NewLinkLabel(NorlithSheet, "EMailLabel", 54, 8);
  WebPageLabel = NewLinkLabel(NorlithSheet, "WebPageLabel", 54, 24);
  PhoneLabel = NewLabel(NorlithSheet, "PhoneLabel", "", 54, 48);
  FaxLabel = NewLabel(NorlithSheet, "FaxLabel", "", 54, 64);
  Address1Label = NewLinkLabel(NorlithSheet, "Address1Label", 54, 88);
  Address2Label = NewLinkLabel(NorlithSheet, "Address2Label", 54, 104);
  InfoPageControl->addTab(NorlithSheet, "Contact Us");

  AuthorSheet = new QWidget;
  AuthorSheet->setObjectName("AuthorSheet");
  InfoPageControl->addTab(AuthorSheet, "Author");

  CommentsSheet = new QWidget;
  CommentsSheet->setObjectName("CommentsSheet");
  DefCommentStatic = new QLabel(CommentsSheet);
  DefCommentStatic->setObjectName("DefCommentStatic");
  DefCommentStatic->setGeometry(8, 8, 257, 105);
  DefCommentStatic->setWordWrap(true);
  DefCommentStatic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Stays hidden until FormCreate finds a comment in the version block. FormCreate also counts
  // this label as the sheet's single standard child, so adding another one here would change which
  // tabs are shown.
  DefCommentStatic->hide();
  InfoPageControl->addTab(CommentsSheet, "Comments");

  ButtonsPanel = new QWidget(MainPanel);
  ButtonsPanel->setObjectName("ButtonsPanel");
  ButtonsPanel->setGeometry(0, 350 - 38, 327, 38);
  OkButton = new QPushButton("OK", ButtonsPanel);
  OkButton->setObjectName("OkButton");
  OkButton->setGeometry(240, 8, 71, 25);
  OkButton->setDefault(true);

  connect(OkButton, &QPushButton::clicked, this, [this] { done(1); });
  connect(SystemInfoButton, &QPushButton::clicked, this, &TBaseAboutDialog::SystemInfoButtonClick);
  // Capturing this is sound because the labels are descendants of the dialog and are destroyed
  // with it.
  EMailLabel->OnClick = [this] { EMailLabelClick(); };
  WebPageLabel->OnClick = [this] { WebPageLabelClick(); };
  Address1Label->OnClick = [this] { AddressLabelClick(); };
  Address2Label->OnClick = [this] { AddressLabelClick(); };
}

void TBaseAboutDialog::FormCreate() {
  const fs::path file = FileName().empty() ? OwnModuleFile() : FileName();
  TVersionStrings strings;
  ReadVersionStrings(file, strings);

  // The window opens on the contact page, although the system page is the first tab.
  InfoPageControl->setCurrentWidget(NorlithSheet);
  ProductName->setText(ToQString(
      AboutTitle(strings.FileDescription, ToU16(QGuiApplication::applicationDisplayName()))));
  // The design's font is for a narrow face: a wider one is made smaller until the whole title
  // fits, rather than cutting it off.
  QFont titleFont = ProductName->font();
  // Tries sizes from 29 downwards in steps of one pixel. The lower limit of 12 ends the loop even
  // for a title that never fits.
  while (titleFont.pixelSize() > 12 &&
         QFontMetrics(titleFont).horizontalAdvance(ProductName->text()) > ProductName->width())
    titleFont.setPixelSize(titleFont.pixelSize() - 1);
  ProductName->setFont(titleFont);

  const QIcon icon = QApplication::windowIcon();
  if (icon.isNull())
    IconPanel->hide();
  else
    ProgramIcon->setPixmap(icon.pixmap(32, 32));

  TFixedFileInfo info{};
  const bool hasInfo = ReadFixedFileInfo(file, info);
  // The bold font must be set before SetText, which measures the label with its current font.
  QFont bold = Version->font();
  bold.setBold(true);
  Version->setFont(bold);
  SetText(Version, VersionLine(hasInfo ? &info : nullptr));

  SetText(ProcessorLabel, ReadProcessorText());
  SetText(WinVerLabel, ReadSystemLine());
  WinVerLabel->setToolTip(WinVerLabel->text());  // a long distribution name runs past the sheet
  const TMemoryStatus memory = ReadMemoryStatus();
  const std::u16string separator = LocaleThousandsSeparator();
  // These four use setText directly to keep the fixed column width that NewValueLabel set.
  PhysMemLabel->setText(ToQString(MemoryKbText(memory.TotalPhys, separator)));
  PhysAvailLabel->setText(ToQString(MemoryKbText(memory.AvailPhys, separator)));
  PagingFileLabel->setText(ToQString(MemoryKbText(memory.TotalPageFile, separator)));
  PagingAvailLabel->setText(ToQString(MemoryKbText(memory.AvailPageFile, separator)));

  const TAboutContacts contacts = ReadAboutContacts();
  SetText(EMailLabel, contacts.EMail);
  SetText(WebPageLabel, contacts.WebPage);
  SetText(PhoneLabel, contacts.Phone);
  SetText(FaxLabel, contacts.Fax);
  SetText(Address1Label, contacts.Address1);
  SetText(Address2Label, contacts.Address2);
  FMapSearch = contacts.MapSearch;

  FSystemInfoProgram = FindSystemInfoProgram();
  // Without a program the button is disabled; SystemInfoButtonClick makes the same test, as
  // derived classes can call it directly.
  SystemInfoButton->setEnabled(!FSystemInfoProgram.empty());

  const int authorTab = InfoPageControl->indexOf(AuthorSheet);
  // The constructor leaves this sheet empty, so the tab shows only if a derived window has added
  // widgets before this point.
  if (AuthorSheet->findChildren<QWidget*>().isEmpty())
    InfoPageControl->setTabVisible(authorTab, false);
  const int commentsTab = InfoPageControl->indexOf(CommentsSheet);
  // Exactly one child means that only DefCommentStatic is there. With more, a derived window has
  // its own content, and both the label and the tab are left as they are.
  if (CommentsSheet->findChildren<QWidget*>().size() == 1) {
    if (!strings.Comments.empty()) {
      DefCommentStatic->setText(ToQString(strings.Comments));
      DefCommentStatic->show();
      InfoPageControl->setTabVisible(commentsTab, true);
    } else {
      InfoPageControl->setTabVisible(commentsTab, false);
    }
  }
}

void TBaseAboutDialog::ShowModalOwned(TBaseAboutDialog* aDialog, QWidget* aOwner,
                                      int32_t aOptions) {
  try {
    // Without an owner there is nothing to centre on, so the desktop is used even when the option
    // bit is clear.
    if ((aOptions & kCenterOnDesktop) != 0 || aOwner == nullptr) {
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = aDialog->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        aDialog->move(frame.topLeft());
      }
    }
    aDialog->exec();
  } catch (const std::exception&) {
    delete aDialog;
    // Returning here keeps a dialog without an owner from being deleted a second time below.
    return;
  }
  // With an owner the closed dialog stays alive as its child, so each call adds one until the
  // owner is destroyed.
  if (aOwner == nullptr) delete aDialog;
}

// QDialog also calls this when the window is closed from its title bar, so that gives result 1
// too. The base version would give 0.
void TBaseAboutDialog::reject() {
  done(1);
}

void TBaseAboutDialog::SystemInfoButtonClick() {
  if (FSystemInfoProgram.empty()) return;
  // The program runs detached and so outlives this application. Its path is passed apart from the
  // empty argument list, so blanks in it do not split it.
  QProcess::startDetached(QString::fromStdString(FSystemInfoProgram.string()), {});
}

void TBaseAboutDialog::MailTo(QWidget* aOwner, std::string_view aRecipient) {
  MailTo(aOwner, platform::AnsiToUtf16(aRecipient));
}

void TBaseAboutDialog::MailTo(QWidget*, std::u16string_view aRecipient) {
  QUrl address;
  address.setScheme("mailto");
  // Setting the recipient as the path, rather than parsing a whole address, keeps a "?" in it from
  // starting a query part.
  address.setPath(ToQString(aRecipient));
  OpenWithDesktop(address);
}

void TBaseAboutDialog::EMailLabelClick() {
  MailTo(this, ToU16(EMailLabel->text()));
}

void TBaseAboutDialog::WebPageLabelClick() {
  OpenWithDesktop(QUrl(WebPageLabel->text()));
}

// Both address lines lead here and open the same search, made from the two lines together.
void TBaseAboutDialog::AddressLabelClick() {
  OpenWithDesktop(QUrl(ToQString(
      MapSearchAddress(FMapSearch, ToU16(Address1Label->text()), ToU16(Address2Label->text())))));
}

}  // namespace vettra
