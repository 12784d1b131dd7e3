// The review window's actions, menus, font sizes, working modes and help, driven through its
// keys, buttons and menus on the offscreen platform.

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

#include "about/base_about_dialog.h"
#include "addendum/addendums_dir_dialog.h"
#include "engine/addendum_files.h"
#include "gui/desktop_open.h"
#include "gui/qt_text.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "platform/text.h"
#include "review/instance_panel.h"
#include "review/menu_item.h"
#include "review/speller_confirm_dialog.h"
#include "tests/review/review_window_fixture.h"
#include "tests/support/qt_modal.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

using testing::IdlePass;
using testing::ReviewWindowTest;
using testing::Text;

// The visible items of a menu as "caption" lines, submenus as "caption>", separators as "-".
std::string MenuItems(QMenu* aMenu) {
  // Collects text from the actions alone, so a menu need not be open to be read. A hidden item
  // leaves no trace, yet the separators around it stay, which is why some expected texts end in a
  // dash.
  std::string out;
  for (QAction* action : aMenu->actions()) {
    if (!action->isVisible()) continue;
    std::string item = action->isSeparator() ? "-" : Text(action->text());
    // The shortcut follows a tab in its native spelling, as in "Help\tF1". Items without a
    // shortcut get no tab.
    if (!action->shortcut().isEmpty())
      item += "\t" + Text(action->shortcut().toString(QKeySequence::NativeText));
    if (action->menu() != nullptr) item += ">";
    out += (out.empty() ? "" : " | ") + item;
  }
  return out;
}

// The actions of the window that are disabled, by name, in the window's order.
std::string Disabled(const TSpellerConfirmDialog& aDialog) {
  // Builds one line of names, so a test can compare the state of the whole window at once. An
  // empty result means that nothing it looks at is disabled.
  std::string out;
  for (QAction* action : aDialog.Actions()) {
    if (!action->isEnabled()) out += (out.empty() ? "" : " ") + Text(action->objectName());
  }
  // These four submenus are not among Actions(), so their state is read from the action that opens
  // each of them. They are reported by title, and two share the title Export: the first belongs to
  // the word list, the second to the right-hand list.
  for (QMenu* menu : {aDialog.miWordListDiscard, aDialog.miWordListExport, aDialog.miExcludedAccept,
                      aDialog.miExcludedExport}) {
    if (!menu->menuAction()->isEnabled()) out += " " + Text(menu->title()) + ">";
  }
  return out;
}

// Opens an item of the main menu with clicks: the menu's title, then the item.
void ClickMainMenu(TSpellerConfirmDialog& aDialog, const char* aMenu, QAction* aItem) {
  for (QAction* top : aDialog.MainMenu->actions()) {
    if (Text(top->text()) != aMenu) continue;
    IdlePass();  // the menu bar's layout follows the font
    // actionGeometry answers in the menu bar's coordinates, while the click goes to the dialog's
    // native window, so the point is mapped to the dialog first.
    const QPoint at = aDialog.MainMenu->actionGeometry(top).center();
    QTest::mouseClick(aDialog.windowHandle(), Qt::LeftButton, {},
                      aDialog.MainMenu->mapTo(&aDialog, at));
    QMenu* menu = top->menu();
    // A failed assertion here leaves this helper but not the test that called it.
    ASSERT_TRUE(menu->isVisible()) << aMenu;
    // When the item opens a modal dialog, this click returns only after that dialog has closed. A
    // test must therefore arrange the answer to the dialog before it calls this helper.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(aItem).center());
    return;
  }
  ADD_FAILURE() << "no menu " << aMenu;
}

// Adds nothing to the fixture but a suite name. The tests fill the inherited segments, discarded
// words and options first; Execute then runs the window on them and hands it to the test's lambda,
// which ends by clicking Close or Cancel.
class ReviewWindowActionsTest : public ReviewWindowTest {};

TEST_F(ReviewWindowActionsTest, ActionTableHoldsEveryActionWithItsCategoryCaptionAndShortcut) {
  TSpellerConfirmDialog dialog;
  // All rows go into one string, so an added, missing, renamed or reordered action fails the
  // comparison. Each row is name, category, caption and shortcut, and an action without a shortcut
  // ends in a bare bar.
  std::string rows;
  // The dialog is constructed but not run, so no list has the focus and the move actions show no
  // shortcut here. The popup test below reads Ctrl+Right and Ctrl+Left for the same actions once
  // the word list is focused.
  for (QAction* action : dialog.Actions()) {
    rows += Text(action->objectName()) + "|" + Text(TSpellerConfirmDialog::Category(action)) + "|" +
            Text(action->text()) + "|" +
            Text(action->shortcut().toString(QKeySequence::PortableText)) + "\n";
  }
  EXPECT_EQ(rows,
            "ActionDiscardSelection|Discard|Selected Words|\n"
            "ActionDiscardMenu|Discard|\u25BC|\n"
            "ActionDiscardAll|Discard|All Words|\n"
            "ActionDiscardUpper|Discard|UPPERCASE Words|\n"
            "ActionDiscardUpperInSource|Discard|UPPERCASE Words also in Source|\n"
            "ActionDiscardAbbreviations|Discard|Abbreviations|\n"
            "ActionDiscardCopy|Discard|Copy to Clipboard|\n"
            "ActionDiscardOpenMSWord|Discard|Open as Word Document|\n"
            "ActionDiscardOpenMSExcel|Discard|Open as Excel Workbook|\n"
            "ActionAcceptSelection|Accept|Selected Words|\n"
            "ActionAcceptAll|Accept|All Words|\n"
            "ActionAcceptMenu|Accept|\u25BC|\n"
            "ActionAcceptUpper|Accept|UPPERCASE Words|\n"
            "ActionAcceptUpperInSource|Accept|UPPERCASE Words also in Source|\n"
            "ActionAcceptAbbreviations|Accept|Abbreviations|\n"
            "ActionAcceptCopy|Accept|Copy to Clipboard|\n"
            "ActionAcceptOpenMSWord|Accept|Open as Word Document|\n"
            "ActionAcceptOpenMSExcel|Accept|Open as Excel Workbook|\n"
            "ActionInstancePrevious|Instance|Previous Instance|Ctrl+Down\n"
            "ActionInstanceNext|Instance|Next Instance|Ctrl+Up\n"
            "ActionLayoutIncFontSize|Layout|Enlarge Font|Ctrl+B\n"
            "ActionLayoutDecFontSize|Layout|Reduce Font|Ctrl+S\n"
            "ActionLayoutSwapWorkingMode|Layout|Change Working Mode|Ctrl+M\n"
            "ActionSpellerCheck|Speller|Check|F5\n"
            "ActionManageAddendums|Speller|Manage Addendums...|\n"
            "ActionAddendumsDir|Speller|Set Addendum Folder...|\n"
            "ActionHelpHelp|Help|Help|F1\n"
            "ActionHelpAbout|Help|About...|\n");
  EXPECT_EQ(Text(dialog.windowTitle()), "Norlith Vettra Spell Checker (Bulgarian)")
      << "the file description of the module's version block";
  EXPECT_EQ(Text(dialog.HelpButton->text()), "Help");
  EXPECT_EQ(Text(dialog.AboutButton->text()), "About...");
  EXPECT_EQ(Text(dialog.DiscardMenuButton->text()), "\u25BC");
  EXPECT_EQ(Text(dialog.AcceptMenuButton->text()), "\u25BC");
}

TEST_F(ReviewWindowActionsTest, MainMenuAndWindowPopupHoldTheirItemsInOrder) {
  TSpellerConfirmDialog dialog;
  std::vector<std::string> menus;
  // Each menu becomes one line, its title followed by its items, so the order of the menus and the
  // order within them are checked together.
  for (QAction* top : dialog.MainMenu->actions())
    menus.push_back(Text(top->text()) + ": " + MenuItems(top->menu()));
  EXPECT_EQ(menus, (std::vector<std::string>{"Addendums: Manage Addendums...",
                                             "Settings: Change Working Mode\tCtrl+M | "
                                             "Set Addendum Folder...",
                                             "Help: Help\tF1 | About..."}))
      << "menus show the shortcuts as the actions hold them";
}

TEST_F(ReviewWindowActionsTest, ListPopupsCarryTheModesVerbsFromTheStart) {
  struct Row {
    TSpellerConfirmDialog::TWorkingMode mode;
    const char* label;
    const char* wordListPopup;
    const char* excludedPopup;
  };
  // Both modes use the same two popups with other verbs: Discard and Accept become Confirm and
  // Unconfirm. In Real Misspellings mode the word list's popup also loses its submenu of rules,
  // while the right-hand popup keeps its own as Unconfirm.
  const Row rows[] = {
      {TSpellerConfirmDialog::wmDiscard, "&False Alarms",
       "Discard Selected Words\tCtrl+Right | Discard All Words\tCtrl+Shift+Right | Discard> | - | "
       "Previous Instance\tCtrl+Down | "
       "Next Instance\tCtrl+Up | - | Export> | Settings> | - | Manage Addendums...",
       "Accept Selected Words\tCtrl+Left | Accept All Words\tCtrl+Shift+Left | Accept> | - | "
       "Previous Instance\tCtrl+Down | "
       "Next Instance\tCtrl+Up | - | Export> | Settings> | - | Manage Addendums..."},
      {TSpellerConfirmDialog::wmAccept, "Real &Misspellings",
       "Confirm Selected Words\tCtrl+Right | Confirm All Words\tCtrl+Shift+Right | - | Previous "
       "Instance\tCtrl+Down | "
       "Next Instance\tCtrl+Up | - | Export> | Settings> | - | Manage Addendums...",
       "Unconfirm Selected Words\tCtrl+Left | Unconfirm All Words\tCtrl+Shift+Left | Unconfirm> | "
       "- | "
       "Previous Instance\tCtrl+Down | Next Instance\tCtrl+Up | - | Export> | Settings> | - | "
       "Manage Addendums..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // The fixture's segments outlive one pass of the loop, so without this the second row would
    // run with the text of both passes.
    segments.clear();
    Segments({"one two"});
    // The mode is set before the window opens, so the captions have to be right from the start and
    // not just after a mode change.
    options.WorkingMode = row.mode;
    Execute([&row](TSpellerConfirmDialog& dialog) {
      EXPECT_EQ(Text(dialog.ExcludedLabel->text()), row.label);
      // With the focus in the word list the moves carry their shortcuts.
      QApplication::setActiveWindow(&dialog);
      // The window is made active first, because a widget gets the keyboard focus only inside the
      // active window.
      dialog.WordListView->setFocus();
      ASSERT_TRUE(dialog.WordListView->hasFocus());
      // The list popup opens on a right click into the list.
      const QRect cell = dialog.WordListView->visualRect(dialog.WordListView->model()->index(0, 0));
      // The cell's rectangle is in the coordinates of the list's viewport, but the click is sent
      // to the dialog's window, which needs the point in its own.
      const QPoint at = dialog.WordListView->viewport()->mapTo(&dialog, cell.center());
      QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {}, at);
      EXPECT_EQ(QApplication::activePopupWidget(), dialog.WordListPopup);
      EXPECT_EQ(MenuItems(dialog.WordListPopup), row.wordListPopup);
      dialog.WordListPopup->close();
      EXPECT_EQ(MenuItems(dialog.ExcludedPopup), row.excludedPopup);
      // The drop-down menus keep the plain captions; the rules that move right are only there
      // in False Alarms mode.
      EXPECT_EQ(MenuItems(dialog.DiscardPopup),
                row.mode == TSpellerConfirmDialog::wmDiscard
                    ? "Selected Words\tCtrl+Right | All Words\tCtrl+Shift+Right | - | "
                      "UPPERCASE Words | UPPERCASE Words also in Source | Abbreviations"
                    : "Selected Words\tCtrl+Right | All Words\tCtrl+Shift+Right | -");
      // The rules that move words left are offered in both modes, so one expected text serves both
      // rows. The dash at the end is a separator with no visible item after it.
      EXPECT_EQ(MenuItems(dialog.AcceptPopup),
                "Selected Words\tCtrl+Left | All Words\tCtrl+Shift+Left | - | UPPERCASE Words | "
                "UPPERCASE Words also in Source | Abbreviations | -");
      EXPECT_EQ(MenuItems(dialog.MainPopup),
                "Previous Instance\tCtrl+Down | Next Instance\tCtrl+Up | - | Enlarge Font\tCtrl+B "
                "| Reduce Font\tCtrl+S | - | Change Working Mode\tCtrl+M");
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
  }
}

TEST_F(ReviewWindowActionsTest, LabelTakesItsShortFormWhenWiderThanTheRightHandList) {
  // Each mode change announces itself in a message box. The recorder takes the two that the Ctrl+M
  // presses below cause, so the test has none to answer.
  platform::ScopedRecordingMessageBoxes boxes;
  Segments({"one"});
  options.WorkingMode = TSpellerConfirmDialog::wmAccept;
  Execute([](TSpellerConfirmDialog& dialog) {
    // Four steps take the font from 10 to 14 points, the largest the action allows. At that size
    // the long label no longer fits over the list.
    for (int i = 0; i < 4; ++i)
      QTest::keyClick(dialog.WordListView, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(dialog.FontSize(), 14);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "&Misspellings");
    // The right-hand list keeps its width, so a wider window keeps the short form.
    dialog.resize(dialog.width() + 300, dialog.height());
    IdlePass();
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "&Misspellings");
    // Four steps back reach 10 points again, and the long form returns, so the short form is not
    // kept once there is room.
    for (int i = 0; i < 4; ++i)
      QTest::keyClick(dialog.WordListView, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "Real &Misspellings");

    // "False Alarms" fits the list at every size the menus allow; with a much larger font it
    // does not, and a mode change relabels.
    QFont font = dialog.font();
    // Setting the font directly goes round the limit of 14 points that the actions keep.
    font.setPointSize(40);
    dialog.setFont(font);
    // The test began in Real Misspellings mode, so the first press shows the label of False Alarms
    // mode and the second the original one, both in their short forms.
    QTest::keyClick(dialog.WordListView, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "&False Al.");
    QTest::keyClick(dialog.WordListView, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "&Misspellings");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

// Every action's enabled state after an idle pass, for the states the lists can be in.
TEST_F(ReviewWindowActionsTest, EnablingRulesFollowTheLists) {
  // The two lists of names follow the window's order and leave out the two Selection actions,
  // which depend on the selection and not just on whether a list has entries. Those stand directly
  // before their group in the window, so the rows below can put them in front.
  const std::string leftActions =
      "ActionDiscardMenu ActionDiscardAll ActionDiscardUpper ActionDiscardUpperInSource "
      "ActionDiscardAbbreviations ActionDiscardCopy ActionDiscardOpenMSWord "
      "ActionDiscardOpenMSExcel";
  const std::string rightActions =
      "ActionAcceptAll ActionAcceptMenu ActionAcceptUpper ActionAcceptUpperInSource "
      "ActionAcceptAbbreviations ActionAcceptCopy ActionAcceptOpenMSWord ActionAcceptOpenMSExcel";
  struct Row {
    const char* name;
    std::vector<const char*> targets;
    std::vector<const char16_t*> onTheRight;
    bool addendum;
    std::function<void(TSpellerConfirmDialog&)> act;
    std::string disabled;
  };
  // Each row gives the words, the entries already on the right, an optional step to take in the
  // window, and the names that Disabled must then return. A word that is already on the right does
  // not show up on the left, which is how the row with "one" on both sides gets an empty word
  // list.
  const Row rows[] = {
      {"no rows",
       {},
       {},
       false,
       nullptr,
       "ActionDiscardSelection " + leftActions + " ActionAcceptSelection " + rightActions +
           " Discard> Export> Accept> Export>"},
      {"rows without a selection",
       {"one two"},
       {},
       false,
       [](TSpellerConfirmDialog& dialog) { dialog.WordListView->selectionModel()->clear(); },
       "ActionDiscardSelection ActionAcceptSelection " + rightActions + " Accept> Export>"},
      {"a focused row alone is selected again",
       {"one two"},
       {},
       false,
       [](TSpellerConfirmDialog& dialog) {
         // Ctrl+Space takes the focused row out of the selection; the idle update puts it back.
         QTest::keyClick(dialog.WordListView, Qt::Key_Space, Qt::ControlModifier);
       },
       "ActionAcceptSelection " + rightActions + " Accept> Export>"},
      {"entries on the right, one selected", {"one two"}, {u"two"}, false, nullptr, ""},
      {"entries on the right, none selected",
       {"one two"},
       {u"two"},
       false,
       [](TSpellerConfirmDialog& dialog) {
         // Ctrl+click takes the selected entry out of the selection. Unlike the word list, where
         // the idle update selects the focused row again, the right-hand list stays without a
         // selection, so ActionAcceptSelection is disabled.
         const QRect entry =
             dialog.ExcludedListBox->visualRect(dialog.ExcludedListBox->model()->index(0, 0));
         QTest::mouseClick(dialog.ExcludedListBox->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           entry.center());
       },
       "ActionAcceptSelection"},
      {"entries on the right and no rows",
       {"one"},
       {u"one"},
       false,
       nullptr,
       "ActionDiscardSelection " + leftActions + " Discard> Export>"},
      {"an active addendum", {"one two"}, {u"two"}, true, nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    segments.clear();
    // The discarded words are shared by all passes as well; entries left from one row would turn
    // up on the right in the next.
    discarded.Clear();
    for (const char* target : row.targets) Segments({target});
    for (const char16_t* word : row.onTheRight) discarded.Add(word, nullptr);
    TNxAddendumFilesList addendums(u"VettraQASpellerH_bg_BG.");
    addendums.AddAddendum(u"Names").SetIsActive(true);
    // The last row differs from "entries on the right, one selected" only by having this list with
    // an active addendum. Both expect an empty result, so an active addendum disables nothing.
    options.Addendums = row.addendum ? &addendums : nullptr;
    Execute([&row](TSpellerConfirmDialog& dialog) {
      // Rows without a step hold an empty function, and calling one would throw.
      if (row.act) row.act(dialog);
      // The enabled states are brought up to date when the window is idle, so they are read only
      // after such a pass.
      IdlePass();
      EXPECT_EQ(Disabled(dialog), row.disabled);
      QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    });
  }
}

TEST_F(ReviewWindowActionsTest, EnlargeAndReduceFontStopAtTheirLimits) {
  Segments({"one two"});
  Execute([](TSpellerConfirmDialog& dialog) {
    EXPECT_EQ(dialog.FontSize(), 10) << "every activation sets 10 points";
    struct Step {
      Qt::Key key;
      int presses;
      int size;
      bool enlarge;
      bool reduce;
    };
    // The steps build on each other from 10 points: 3 up give 13, 1 more gives 14 and disables
    // Enlarge, and 2 more change nothing. Then 5 down give 9, 1 more gives 8 and disables Reduce,
    // and 3 more change nothing.
    const Step steps[] = {
        {Qt::Key_B, 3, 13, true, true},  {Qt::Key_B, 1, 14, false, true},
        {Qt::Key_B, 2, 14, false, true}, {Qt::Key_S, 5, 9, true, true},
        {Qt::Key_S, 1, 8, true, false},  {Qt::Key_S, 3, 8, true, false},
    };
    for (const Step& step : steps) {
      for (int i = 0; i < step.presses; ++i) {
        QTest::keyClick(dialog.WordListView, step.key, Qt::ControlModifier);
        // An idle pass after each press lets the action's enabled state catch up, so that a press
        // at the limit meets an action that is already disabled.
        IdlePass();
      }
      EXPECT_EQ(dialog.FontSize(), step.size);
      EXPECT_EQ(dialog.font().pointSize(), step.size);
      // The text document holds a default font of its own, so it is checked apart from the
      // dialog's font.
      EXPECT_EQ(dialog.SegmentPanel->TargetSegmentEdit->document()->defaultFont().pointSize(),
                step.size);
      EXPECT_EQ(dialog.ActionLayoutIncFontSize->isEnabled(), step.enlarge) << step.size;
      EXPECT_EQ(dialog.ActionLayoutDecFontSize->isEnabled(), step.reduce) << step.size;
    }
    // The lists start 3 pixels under their labels at every size.
    EXPECT_EQ(dialog.WordListView->y(), dialog.Label1->y() + dialog.Label1->height() + 3);
    EXPECT_EQ(dialog.ExcludedLabel->y(), dialog.Label1->y());
    EXPECT_EQ(dialog.AcceptButton->y(), dialog.DiscardButton->y() + 32);
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(ReviewWindowActionsTest, SetAddendumFolderGoesThroughItsWindowAndTheFontIs10Again) {
  testing::TempDir folder;
  TNxAddendumFilesList addendums(u"VettraQASpellerH_bg_BG.");
  options.Addendums = &addendums;
  Segments({"one"});
  struct Row {
    const char* name;
    bool ok;
    std::filesystem::path expected;
  };
  const std::filesystem::path chosen = folder.Path() / "mine";
  // The order matters, because both passes share one addendum list. The cancelled pass expects the
  // folder to be still empty, which would fail after the pass that sets it.
  for (const Row& row : {Row{"cancelled", false, {}}, Row{"chosen", true, chosen}}) {
    SCOPED_TRACE(row.name);
    Execute([&](TSpellerConfirmDialog& dialog) {
      // Two presses move the font away from 10 points, to 12; otherwise the return to 10 below
      // would prove nothing.
      QTest::keyClick(dialog.WordListView, Qt::Key_B, Qt::ControlModifier);
      QTest::keyClick(dialog.WordListView, Qt::Key_B, Qt::ControlModifier);
      ASSERT_EQ(dialog.FontSize(), 12);
      // The answer is set up before the menu is clicked, since the click does not return while the
      // folder window is open.
      testing::WhenModalShown<TAddendumsDirDialog>([&](TAddendumsDirDialog* child) {
        if (row.ok) {
          child->AddendumDirEdit->setText(QString::fromStdString(chosen.string()));
          QTest::mouseClick(child->OKButton, Qt::LeftButton);
        } else {
          QTest::mouseClick(child->CancelButton, Qt::LeftButton);
        }
      });
      ClickMainMenu(dialog, "Settings", dialog.ActionAddendumsDir);
      EXPECT_EQ(dialog.FontSize(), 10) << "activated again after its own dialog closed";
      EXPECT_EQ(dialog.font().pointSize(), 10);
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
    // Both paths are normalized as text, without a look at the disk, so it does not matter that
    // the test never creates the folder "mine".
    EXPECT_EQ(std::filesystem::path(platform::Utf16ToUtf8(addendums.BaseDir())).lexically_normal(),
              row.expected.lexically_normal());
  }
}

TEST_F(ReviewWindowActionsTest, AboutOpensTheAboutBoxAndTheFontIs10Again) {
  Segments({"one"});
  Execute([](TSpellerConfirmDialog& dialog) {
    struct Row {
      const char* name;
      std::function<void()> open;
    };
    // Both ways to the About box run in the same window, one after the other, and have to end in
    // the same state.
    const Row rows[] = {
        {"button", [&] { QTest::mouseClick(dialog.AboutButton, Qt::LeftButton); }},
        {"menu", [&] { ClickMainMenu(dialog, "Help", dialog.ActionHelpAbout); }},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      IdlePass();
      EXPECT_EQ(QApplication::activeWindow(), &dialog);
      // One press gives 9 points. In the second pass this holds only if closing the box in the
      // first set the font back to 10; otherwise the size would be 8.
      QTest::keyClick(dialog.WordListView, Qt::Key_S, Qt::ControlModifier);
      ASSERT_EQ(dialog.FontSize(), 9);
      // The checks on the box run only when it appears, so this flag makes a box that never opened
      // fail the test.
      bool shown = false;
      testing::WhenModalShown<TBaseAboutDialog>([&shown](TBaseAboutDialog* about) {
        shown = true;
        // The parent may be the dialog itself or a widget in it; window() leads to the top-level
        // window in both cases.
        EXPECT_EQ(about->parentWidget()->window()->objectName(), "SpellerConfirmDialog");
        QTest::mouseClick(about->OkButton, Qt::LeftButton);
      });
      row.open();
      EXPECT_TRUE(shown);
      EXPECT_EQ(dialog.FontSize(), 10);
    }
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(ReviewWindowActionsTest, WindowKeepsItsFrameAndTheSplittersMinimum) {
  Segments({"one"});
  Execute([](TSpellerConfirmDialog& dialog) {
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(dialog.minimumSize(), QSize(540, 360));
    EXPECT_EQ(dialog.SegmentPanel->height(), 139);
    // A taller window gives the lists the room; the panel below keeps its height.
    dialog.resize(dialog.width(), dialog.height() + 100);
    IdlePass();
    EXPECT_EQ(dialog.SegmentPanel->height(), 139);

    // Dragging the splitter to either end leaves 120 pixels on that side.
    QWidget* handle = dialog.MainSplitter->handle(1);
    // Dragging down by 2000 pixels squeezes the panel below, and dragging up squeezes the lists.
    // Both passes use the same window, so the second starts from where the first left the handle.
    for (int distance : {2000, -2000}) {
      // The point is relative to the handle, so it still hits after the handle has moved.
      const QPoint from = handle->rect().center();
      QTest::mousePress(handle, Qt::LeftButton, {}, from);
      QTest::mouseMove(handle, from + QPoint(0, distance / 2));
      QTest::mouseMove(handle, from + QPoint(0, distance));
      QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, distance));
      IdlePass();
      // The cast gives both branches one pointer type, which the conditional operator needs.
      QWidget* squeezed =
          distance > 0 ? static_cast<QWidget*>(dialog.SegmentPanel) : dialog.WordListPanel;
      EXPECT_EQ(squeezed->height(), 120) << distance;
    }
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(ReviewWindowActionsTest, ActivationFocusesTheWordListOrElseTheRightHandList) {
  struct Row {
    const char* name;
    const char* target;
    const char16_t* saved;
    bool rightFocused;
  };
  // The right-hand list gets the focus only in the row where the word list is empty and the
  // right-hand one is not. With both empty the focus stays with the word list.
  for (const Row& row : {Row{"rows on both sides", "one two", u"two", false},
                         Row{"no rows on the left", "one", u"one", true},
                         Row{"nothing on the right", "one", nullptr, false},
                         Row{"both lists empty", "", nullptr, false}}) {
    SCOPED_TRACE(row.name);
    segments.clear();
    discarded.Clear();
    Segments({row.target});
    if (row.saved != nullptr) discarded.Add(row.saved, nullptr);
    Execute([&row](TSpellerConfirmDialog& dialog) {
      IdlePass();
      QWidget* expected =
          row.rightFocused ? static_cast<QWidget*>(dialog.ExcludedListBox) : dialog.WordListView;
      EXPECT_EQ(QApplication::focusWidget(), expected);
      const QModelIndexList right = dialog.ExcludedListBox->selectionModel()->selectedRows();
      // The first entry on the right is selected from the start, even when the focus is in the
      // word list.
      EXPECT_EQ(right.size(), row.saved != nullptr ? 1 : 0);
      if (!right.isEmpty()) {
        EXPECT_EQ(right[0].row(), 0);
      }
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
  }
}

TEST_F(ReviewWindowActionsTest, ChangeWorkingModeTwiceTellsEachModeAndKeepsEveryWordsPlace) {
  platform::ScopedRecordingMessageBoxes boxes;
  Segments({"alpha beta gamma"});
  discarded.Add(u"beta", nullptr);
  int result = Execute([&boxes](TSpellerConfirmDialog& dialog) {
    EXPECT_EQ(ReviewWindowTest::Rows(dialog.ExcludedListBox), "beta");
    // A mode change keeps the verdict on each word and swaps the sides. The right-hand list held
    // the false alarm "beta"; in the new mode it holds the real misspellings, so "alpha" and
    // "gamma" move there and "beta" goes to the left.
    QTest::keyClick(dialog.WordListView, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(dialog.WorkingMode(), TSpellerConfirmDialog::wmAccept);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "Real &Misspellings");
    EXPECT_EQ(Text(dialog.miWordListDiscardSelection->Caption()), "Confirm Selected Words");
    EXPECT_EQ(ReviewWindowTest::Rows(dialog.WordListView), "beta");
    EXPECT_EQ(ReviewWindowTest::Rows(dialog.ExcludedListBox), "alpha gamma");

    // The second time through the window's own popup menu.
    QTest::mouseClick(dialog.windowHandle(), Qt::RightButton, {},
                      dialog.RightPanel->mapTo(&dialog, QPoint(40, 200)));
    ASSERT_EQ(QApplication::activePopupWidget(), dialog.MainPopup);
    // In a menu just opened no item is current, so Up goes to the end, where this popup has Change
    // Working Mode. An item added after it would break this step.
    QTest::keyClick(dialog.MainPopup, Qt::Key_Up);  // the last item
    QTest::keyClick(dialog.MainPopup, Qt::Key_Return);
    EXPECT_EQ(dialog.WorkingMode(), TSpellerConfirmDialog::wmDiscard);
    EXPECT_EQ(Text(dialog.ExcludedLabel->text()), "&False Alarms");
    EXPECT_EQ(Text(dialog.miExcludedAcceptAll->Caption()), "Accept All Words");
    EXPECT_EQ(ReviewWindowTest::Rows(dialog.ExcludedListBox), "beta");
    // Every word is back in its list; the left-hand order may differ.
    const std::string left = ReviewWindowTest::Rows(dialog.WordListView);
    EXPECT_TRUE(left == "alpha gamma" || left == "gamma alpha") << left;

    // One box per change, in the order of the changes: Real Misspellings first, then False Alarms.
    // The assertion also guards the two indexed reads below.
    ASSERT_EQ(boxes.shown.size(), 2u);
    for (const platform::MessageRecord& box : boxes.shown) {
      EXPECT_EQ(box.kind, platform::MessageKind::Information);
      EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
      EXPECT_EQ(platform::Utf16ToUtf8(box.caption), "Norlith Vettra SpellChecker");
    }
    EXPECT_EQ(platform::Utf16ToUtf8(boxes.shown[0].text),
              "You are now in Real Misspellings mode.\nPlease move to the Real Misspellings list "
              "box all words that are spelling errors.");
    EXPECT_EQ(platform::Utf16ToUtf8(boxes.shown[1].text),
              "You are now in False Alarms mode.\nPlease move to the False Alarms list box all "
              "words that are not spelling errors.");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 1);
  // After two changes just "beta" is stored. The words that stood on the right in between were not
  // taken for discarded ones.
  EXPECT_EQ(ReviewWindowTest::Contents(discarded), "beta:1");
}

TEST_F(ReviewWindowActionsTest, HelpOpensThePageBesideThePluginWithTheDesktopsHandler) {
  struct Row {
    const char* name;
    bool opens;
  };
  for (const Row& row : {Row{"opened", true}, Row{"refused", false}}) {
    SCOPED_TRACE(row.name);
    segments.clear();
    Segments({"one"});
    platform::ScopedRecordingMessageBoxes boxes;
    TScopedRecordingDesktopOpener desktop;
    // The recorder's answer decides whether the page counts as opened, so the refused case needs
    // no broken desktop.
    desktop.answer = row.opens;
    Execute([&](TSpellerConfirmDialog& dialog) {
      QTest::keyClick(dialog.WordListView, Qt::Key_F1);
      QTest::mouseClick(dialog.HelpButton, Qt::LeftButton);
      const QUrl page = QUrl::fromLocalFile(
          QString::fromStdString((platform::OwnModuleDir() / "VettraSpellerOLH.html").string()));
      // F1 and the button each ask for the page once, and both must give the same address, whether
      // or not it is opened.
      EXPECT_EQ(desktop.opened, (std::vector<QUrl>{page, page}));
      if (row.opens) {
        EXPECT_TRUE(boxes.shown.empty());
      } else {
        // Each of the two refused requests gives an error box of its own, which names the page
        // that could not be opened.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
        EXPECT_EQ(Text(ToQString(boxes.shown[0].caption)), Text(dialog.windowTitle()));
        EXPECT_NE(platform::Utf16ToUtf8(boxes.shown[0].text).find("VettraSpellerOLH.html"),
                  std::string::npos);
      }
      // A refused page is reported but does not close the review window.
      EXPECT_TRUE(dialog.isVisible());
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
  }
}

// Without a replacement the page goes to the desktop services, whose handler for file
// addresses a test may set.
class FileUrlRecorder : public QObject {
  Q_OBJECT

 public:
  std::vector<QUrl> opened;

 public slots:
  // The desktop services call this slot by its name and pass the address. It therefore has to stay
  // a slot that takes one QUrl, in a class with a meta-object, which is why the moc output is
  // included at the end.
  void Open(const QUrl& aUrl) { opened.push_back(aUrl); }
};

TEST_F(ReviewWindowActionsTest, HelpGoesToTheDesktopServicesByDefault) {
  Segments({"one"});
  platform::ScopedRecordingMessageBoxes boxes;
  FileUrlRecorder recorder;
  // The slot is named by a string, so renaming Open would still compile and the page would no
  // longer arrive here.
  QDesktopServices::setUrlHandler("file", &recorder, "Open");
  Execute([&](TSpellerConfirmDialog& dialog) {
    QTest::keyClick(dialog.WordListView, Qt::Key_F1);
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  // The handler is set for the whole process, so it is removed before the recorder goes out of
  // scope and before other tests run.
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(recorder.opened.size(), 1u);
  EXPECT_EQ(Text(recorder.opened[0].fileName()), "VettraSpellerOLH.html");
  // The page must really be on disk, so the test needs the help file to be in place and not just a
  // well-formed address.
  EXPECT_TRUE(std::filesystem::is_regular_file(recorder.opened[0].toLocalFile().toStdString()));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace vettra

#include "speller_confirm_dialog_test.moc"
