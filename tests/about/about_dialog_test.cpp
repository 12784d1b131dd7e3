// The About box on the offscreen platform: what it shows for a file with and without a version
// block, its tabs, its links (opened through a recorder in place of the desktop) and its
// system-information button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <string>

#include "about/about_settings.h"
#include "about/base_about_dialog.h"
#include "gui/desktop_open.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/support/qt_modal.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::WhenModalShown;

std::string Utf8(const QString& aText) {
  return aText.toStdString();
}

// The built speller module whose version block the tests rely on: a Bulgarian title, product
// version 2.0 (0.2) and no comment, hence no Comments tab.
fs::path PluginFile() {
  return testing::BinDir() / "VettraQASpellerH_bg_BG.so";
}

// The visible tabs' captions, separated by "|".
std::string VisibleTabs(const QTabWidget* aTabs) {
  std::string tabs;
  // A hidden tab still counts in count(), so each one is asked for its visibility. The bar goes in
  // front of a caption only when one is already there: two visible tabs give "System Info|Contact
  // Us".
  for (int i = 0; i < aTabs->count(); ++i)
    if (aTabs->isTabVisible(i)) tabs += (tabs.empty() ? "" : "|") + Utf8(aTabs->tabText(i));
  return tabs;
}

// Clicks the middle of the tab's own rectangle, so the page changes the way it does for a user and
// not through setCurrentWidget. The sheet's tab has to be visible for the click to land on it.
void ClickTab(TBaseAboutDialog* aDialog, QWidget* aSheet) {
  QTabBar* tabs = aDialog->InfoPageControl->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {},
                    tabs->tabRect(aDialog->InfoPageControl->indexOf(aSheet)).center());
}

// Runs Execute on aFile and hands the shown window to aCheck, then closes it with OK.
void ShowAbout(const fs::path& aFile, std::function<void(TBaseAboutDialog*)> aCheck,
               QWidget* aOwner = nullptr, int32_t aOptions = 0) {
  // The handler is registered before Execute, which does not come back until the window is closed.
  // The flag makes a run in which no window appeared fail; without it the checks in aCheck would
  // be skipped unnoticed.
  bool shown = false;
  WhenModalShown<TBaseAboutDialog>(
      [&](TBaseAboutDialog* aDialog) {
        shown = true;
        aCheck(aDialog);
        // aCheck may have closed the window already, as the Escape check does; OK is clicked only
        // while it still shows.
        if (aDialog->isVisible()) QTest::mouseClick(aDialog->OkButton, Qt::LeftButton);
      },
      "About box");
  TBaseAboutDialog::Execute(aOwner, aOptions, aFile);
  EXPECT_TRUE(shown);
}

TEST(AboutDialog, ShowsThePluginsTitleAndVersion) {
  ShowAbout(PluginFile(), [](TBaseAboutDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->windowTitle()), "About");
    EXPECT_EQ(aDialog->size(), QSize(402, 350));
    EXPECT_EQ(Utf8(aDialog->Logo->text()), "Norlith");
    // The version block's title without the maker's name in front, as AboutTitle makes it.
    EXPECT_EQ(Utf8(aDialog->ProductName->text()), "Vettra Spell Checker (Bulgarian)");
    EXPECT_EQ(Utf8(aDialog->Version->text()), "Version 2.0 Build (0.2)");
    EXPECT_TRUE(aDialog->Version->font().bold());
    EXPECT_EQ(VisibleTabs(aDialog->InfoPageControl), "System Info|Contact Us");
    EXPECT_EQ(aDialog->InfoPageControl->currentWidget(), aDialog->NorlithSheet);
    EXPECT_FALSE(aDialog->IconPanel->isVisible());  // the test program has no icon
    // The label exists even without a comment; only its tab is hidden, so visibility is tested and
    // not a null pointer.
    EXPECT_FALSE(aDialog->DefCommentStatic->isVisible());
    EXPECT_TRUE(aDialog->OkButton->isDefault());
    // Escape ends a plain QDialog with 0 (Rejected). Here it has to give 1 (Accepted), the same
    // result as the OK button. The window is then hidden, so ShowAbout does not click OK again.
    QTest::keyClick(aDialog, Qt::Key_Escape);  // OK is the cancel button too
    EXPECT_FALSE(aDialog->isVisible());
    EXPECT_EQ(aDialog->result(), 1);
  });
}

TEST(AboutDialog, WithoutAVersionBlockTheApplicationTitleAndVersionOneStand) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.Path() / "plain.bin", "no block here");
  // The display name carries the maker's prefix on purpose: the box must show "QA Host", so the
  // prefix is dropped from the fallback title as well.
  QApplication::setApplicationDisplayName("Norlith QA Host");
  ShowAbout(dir.Path() / "plain.bin", [](TBaseAboutDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->ProductName->text()), "QA Host");
    EXPECT_EQ(Utf8(aDialog->Version->text()), "Version 1.0 Build (0.0)");
    EXPECT_EQ(VisibleTabs(aDialog->InfoPageControl), "System Info|Contact Us");
  });
  // The display name belongs to the whole process; it is cleared so that later tests do not see
  // this one's.
  QApplication::setApplicationDisplayName(QString());
}

// Without a file the block of the module that holds the About box is shown: this test program
// has one with a comment, which brings the Comments tab.
TEST(AboutDialog, TheOwnModulesCommentShowsTheCommentsTabAndTheIconIsShown) {
  // The test program has no icon of its own, so one is set for the application before the window
  // is built; IconPanel shows only then. It is taken away again at the end because other tests
  // expect the panel to be hidden.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::red);
  QApplication::setWindowIcon(QIcon(pixmap));
  ShowAbout({}, [](TBaseAboutDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->ProductName->text()), "Vettra About box test");
    EXPECT_EQ(VisibleTabs(aDialog->InfoPageControl), "System Info|Contact Us|Comments");
    EXPECT_EQ(Utf8(aDialog->DefCommentStatic->text()), "Shows the Comments tab");
    // A widget on a page that is not current reports isVisible() as false, so the tab is clicked
    // before the comment's visibility is checked.
    ClickTab(aDialog, aDialog->CommentsSheet);
    EXPECT_EQ(aDialog->InfoPageControl->currentWidget(), aDialog->CommentsSheet);
    EXPECT_TRUE(aDialog->DefCommentStatic->isVisible());
    EXPECT_TRUE(aDialog->IconPanel->isVisible());
  });
  QApplication::setWindowIcon(QIcon());
}

TEST(AboutDialog, SystemSheetDescribesThisComputer) {
  ShowAbout(PluginFile(), [](TBaseAboutDialog* aDialog) {
    ClickTab(aDialog, aDialog->SystemSheet);
    EXPECT_EQ(aDialog->InfoPageControl->currentWidget(), aDialog->SystemSheet);
    EXPECT_FALSE(aDialog->ProcessorLabel->text().isEmpty());
    EXPECT_TRUE(aDialog->WinVerLabel->text().startsWith("Linux "))
        << Utf8(aDialog->WinVerLabel->text());
    EXPECT_TRUE(aDialog->WinVerLabel->text().contains(" Build "));
    // Groups of three digits with any single non-digit between them, since the separator depends
    // on the locale: "16,384" and "999" match, "16384" does not.
    const QRegularExpression number("^[0-9]{1,3}([^0-9][0-9]{3})*$");
    // Strips the separators to compare amounts, so "16,384" becomes 16384. text() returns a copy,
    // so the label itself keeps its text.
    auto value = [](const QLabel* aLabel) {
      return aLabel->text().remove(QRegularExpression("[^0-9]")).toLongLong();
    };
    for (const QLabel* label : {aDialog->PhysMemLabel, aDialog->PhysAvailLabel,
                                aDialog->PagingFileLabel, aDialog->PagingAvailLabel})
      EXPECT_TRUE(number.match(label->text()).hasMatch()) << Utf8(label->text());
    // The labels count kilobytes, so 1024 stands for one megabyte.
    EXPECT_GT(value(aDialog->PhysMemLabel), 1024);  // more than a megabyte
    EXPECT_GE(value(aDialog->PhysMemLabel), value(aDialog->PhysAvailLabel));
    // Equality is allowed: a machine without swap space may show the same amount twice.
    EXPECT_GE(value(aDialog->PagingFileLabel), value(aDialog->PagingAvailLabel));
  });
}

TEST(AboutDialog, LinksOpenWithTheDesktopFromTheConfiguredContactValues) {
  // The values are written before the window opens, because it takes its contact texts from the
  // store. They are deleted at the end so that other tests find the defaults.
  platform::SettingsStore store(platform::SettingsHive::CurrentUser);
  store.WriteString(kAboutSettingsKey, u"EMail", u"help@vettra.example");
  store.WriteString(kAboutSettingsKey, u"WebPage", u"https://vettra.example/speller");
  store.WriteString(kAboutSettingsKey, u"Address1", u"12 Rakovski Street");
  store.WriteString(kAboutSettingsKey, u"Address2", u"Sofia");
  store.WriteString(kAboutSettingsKey, u"MapSearch", u"https://maps.example/search?q=%s");
  store.WriteInteger(kAboutSettingsKey, u"Phone", 5);  // not text: the default stands
  // Takes the place of the desktop while it is in scope and keeps the opened addresses in order,
  // so no browser or mail program starts.
  TScopedRecordingDesktopOpener desktop;
  ShowAbout(PluginFile(), [](TBaseAboutDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->PhoneLabel->text()), "+359 2 555 0100");
    EXPECT_EQ(Utf8(aDialog->EMailLabel->text()), "help@vettra.example");
    EXPECT_TRUE(aDialog->EMailLabel->font().underline());
    EXPECT_EQ(aDialog->EMailLabel->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(aDialog->EMailLabel, Qt::LeftButton);
    QTest::mouseClick(aDialog->WebPageLabel, Qt::LeftButton);
    // Either address line stands for the whole address: a click on the second one still searches
    // for "12 Rakovski Street" and "Sofia" together.
    QTest::mouseClick(aDialog->Address2Label, Qt::LeftButton);
    QTest::mouseClick(aDialog->Address1Label, Qt::RightButton);  // no link on the right button
    QTest::mouseClick(aDialog->PhoneLabel, Qt::LeftButton);      // the phone is no link
  });
  // Five clicks, three links: the right click and the phone add nothing. ASSERT stops the test
  // here on another count, before the elements are indexed.
  ASSERT_EQ(desktop.opened.size(), 3u);
  EXPECT_EQ(Utf8(desktop.opened[0].toString()), "mailto:help@vettra.example");
  EXPECT_EQ(Utf8(desktop.opened[1].toString()), "https://vettra.example/speller");
  EXPECT_EQ(Utf8(desktop.opened[2].toString()),
            "https://maps.example/search?q=12+Rakovski+Street+Sofia");
  for (const char16_t* name :
       {u"EMail", u"WebPage", u"Address1", u"Address2", u"MapSearch", u"Phone"})
    store.DeleteValue(kAboutSettingsKey, name);
}

TEST(AboutDialog, MailToAddressesANewMessage) {
  TScopedRecordingDesktopOpener desktop;
  // One call for each overload, UTF-16 and UTF-8, and without an owner window. The Cyrillic name
  // shows that non-ASCII text survives the way into the URL.
  TBaseAboutDialog::MailTo(nullptr, std::u16string_view(u"иван@norlith.example"));
  TBaseAboutDialog::MailTo(nullptr, std::string_view("maria@norlith.example"));
  ASSERT_EQ(desktop.opened.size(), 2u);
  EXPECT_EQ(desktop.opened[0].scheme(), "mailto");
  // path() gives the address decoded, so it can be compared with the plain Cyrillic text and not
  // with percent codes.
  EXPECT_EQ(Utf8(desktop.opened[0].path()), "иван@norlith.example");
  EXPECT_EQ(Utf8(desktop.opened[1].toString()), "mailto:maria@norlith.example");
}

TEST(AboutDialog, SystemInfoButtonStartsTheFirstProgramOnThePath) {
  testing::TempDir dir;
  const fs::path marker = dir.Path() / "started";
  const fs::path program = dir.Path() / "hardinfo";
  testing::WriteFileBytes(program, "#!/bin/sh\necho started > '" + marker.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  {
    // PATH holds the temporary folder alone, so a system-information program installed on the
    // machine cannot be found in place of this one.
    testing::ScopedEnv path("PATH", dir.Path().c_str());
    ShowAbout(PluginFile(), [&](TBaseAboutDialog* aDialog) {
      EXPECT_EQ(aDialog->SystemInfoProgram(), program);
      ClickTab(aDialog, aDialog->SystemSheet);
      ASSERT_TRUE(aDialog->SystemInfoButton->isEnabled());
      QTest::mouseClick(aDialog->SystemInfoButton, Qt::LeftButton);
    });
    // The program runs on its own after the click, so the marker may come late: up to 500 waits of
    // 10 ms, about five seconds. qWait keeps the event loop running meanwhile.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i) QTest::qWait(10);
    EXPECT_TRUE(fs::exists(marker));
  }
  // This folder was never created, so the search finds nothing and the button must be disabled.
  testing::ScopedEnv path("PATH", (dir.Path() / "empty").c_str());
  ShowAbout(PluginFile(), [](TBaseAboutDialog* aDialog) {
    EXPECT_TRUE(aDialog->SystemInfoProgram().empty());
    EXPECT_FALSE(aDialog->SystemInfoButton->isEnabled());
  });
}

TEST(AboutDialog, StaysWithItsOwnerAndCentresOnTheDesktopOnRequest) {
  QWidget owner;
  // A small owner near the top left corner, so that a box centred on it would lie far from the
  // middle of the screen.
  owner.setGeometry(10, 10, 200, 150);
  owner.show();
  QPoint center;
  // The position is taken while the window is shown and compared after it has closed.
  ShowAbout(
      PluginFile(), [&](TBaseAboutDialog* aDialog) { center = aDialog->frameGeometry().center(); },
      &owner, TBaseAboutDialog::kCenterOnDesktop);
  const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
  // Within the window frame's margins of the screen's centre, far from the owner's.
  EXPECT_LE((center - screen).manhattanLength(), 10);
  // Checks the set-up itself: with the two centres close together, the check above would also pass
  // for a box centred on its owner.
  EXPECT_GT((screen - owner.geometry().center()).manhattanLength(), 100);
  // The closed box remains a child of its owner, which deletes it when it goes out of scope.
  EXPECT_EQ(owner.findChildren<TBaseAboutDialog*>().size(), 1);
}

}  // namespace
}  // namespace vettra
