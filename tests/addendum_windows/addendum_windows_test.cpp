// The addendum windows on the offscreen platform, driven with real clicks and keys; the input
// box, the folder window and the message boxes are answered from the test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "addendum/addendum_words_select_dialog.h"
#include "addendum/addendums_dir_dialog.h"
#include "addendum/manage_addendums_dialog.h"
#include "addendum/user_data_dir.h"
#include "base/norlith_error.h"
#include "engine/addendum_files.h"
#include "gui/desktop_open.h"
#include "gui/qt_text.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/text.h"
#include "tests/support/qt_modal.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using platform::MessageKind;
using platform::MessageResult;
using testing::TempDir;
using testing::WhenModalShown;

// The same prefix starts the list file and the word files, and it ends in a dot because names are
// appended directly.
constexpr char16_t kBaseName[] = u"VettraQASpellerH_bg_BG.";

std::string Utf8(std::u16string_view aText) {
  return platform::Utf16ToUtf8(aText);
}
std::string Utf8(const QString& aText) {
  return aText.toStdString();
}

// The rows of a check-box list as one text: "[x] name" or "[ ] name", one per line.
std::string Rows(const QTreeWidget* aList) {
  std::string rows;
  for (int i = 0; i < aList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = aList->topLevelItem(i);
    rows += (row->checkState(0) == Qt::Checked ? "[x] " : "[ ] ") + Utf8(row->text(0)) + "\n";
  }
  return rows;
}

// The addendums of a list as one text in the same form.
std::string Addendums(const TNxAddendumFilesList& aList) {
  std::string rows;
  for (int32_t i = 0; i < aList.AddendumCount(); ++i) {
    const TNxAddendumFile* addendum = aList.GetAddendum(i);
    rows += (addendum->IsActive() ? "[x] " : "[ ] ") + Utf8(addendum->Name()) + "\n";
  }
  return rows;
}

void ClickRow(QTreeWidget* aList, int aRow) {
  // The rectangle is in coordinates of the viewport, so the click has to go to the viewport and
  // not to the tree itself.
  const QRect rect = aList->visualItemRect(aList->topLevelItem(aRow));
  QTest::mouseClick(aList->viewport(), Qt::LeftButton, {}, rect.center());
}

// Clicks the row and toggles its check box with the space bar.
void ToggleRow(QTreeWidget* aList, int aRow) {
  // The click makes the row current, and the space bar then acts on the current row.
  ClickRow(aList, aRow);
  QTest::keyClick(aList, Qt::Key_Space);
}

// Types aText key by key; each key carries its character, Cyrillic ones too.
void TypeText(QWidget* aWidget, const QString& aText) {
  // The key code stays unknown because the edit inserts the text of the event; a Cyrillic letter
  // needs no key code of its own.
  for (QChar c : aText)
    QTest::sendKeyEvent(QTest::Click, aWidget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types aText into the input box and confirms it with Return, or cancels it with Escape.
void AnswerInputBox(const QString& aText, bool aConfirm, std::string* aSeen = nullptr) {
  // Has to be called before the click that opens the box, because that click does not return until
  // the box is closed. The lambda copies its captures, since this function has returned by then;
  // the string behind aSeen must still exist when the box appears.
  WhenModalShown<QInputDialog>(
      [aText, aConfirm, aSeen](QInputDialog* aBox) {
        if (aSeen)
          *aSeen = Utf8(aBox->windowTitle()) + " | " + Utf8(aBox->labelText()) + " | " +
                   Utf8(aBox->textValue());
        auto* edit = aBox->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        TypeText(edit, aText);
        QTest::keyClick(edit, aConfirm ? Qt::Key_Return : Qt::Key_Escape);
      },
      "input box");
}

// Goes through the file on disk and not the list in memory, so a difference between the two shows
// what has not been saved.
std::string ListFileText(const TNxAddendumFilesList& aList) {
  return Utf8(
      platform::DecodeUtf16Le(testing::ReadFileBytes(platform::ToPath(aList.ListFileName()))));
}

class AddendumWindowsTest : public ::testing::Test {
 protected:
  // The member dir is declared before folder, so its path is ready when this initialiser uses it.
  // The folder is created before it is set, which keeps the window from asking for one.
  AddendumWindowsTest() : folder(dir.Path() / "addendums") {
    fs::create_directories(folder);
    list.SetBaseDir(platform::FromPath(folder));
  }

  // An addendum that has a word file on disk.
  void AddWithFile(const std::u16string& aName, const std::u16string& aWord) {
    TNxAddendumFile& addendum = list.AddAddendum(aName);
    // The word makes the addendum dirty; without it the save would write the list file but no word
    // file.
    addendum.Add(aWord);
    list.SaveToDisk();
  }

  // Opens the management window for the list, runs aDrive on it, and returns the modal result.
  int Manage(std::function<void(TManageAddendumsDialog*)> aDrive) {
    // Each call makes a new window, so its rows come from the list as it stands. ShowModal returns
    // only once the window is closed, so aDrive has to be set up first and has to close the window
    // itself.
    TManageAddendumsDialog dialog;
    WhenModalShown<TManageAddendumsDialog>(aDrive, "management window");
    return dialog.ShowModal(list);
  }

  TempDir dir;
  fs::path folder;
  TNxAddendumFilesList list{kBaseName};
  platform::ScopedRecordingMessageBoxes boxes;
};

// ---------------------------------------------------------------------------------------------
// Manage Addendums

TEST_F(AddendumWindowsTest, ShowsTheAddendumsWithTheirTicksAndNoFolderQuestion) {
  list.AddAddendum(u"Names");
  list.AddAddendum(u"Имена").SetIsActive(false);
  const int result = Manage([](TManageAddendumsDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->windowTitle()), "Manage Addendums");
    EXPECT_EQ(Utf8(aDialog->AddendumList->headerItem()->text(0)), "Addendum");
    EXPECT_EQ(Rows(aDialog->AddendumList), "[x] Names\n[ ] Имена\n");
    EXPECT_FALSE(aDialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Utf8(aDialog->CloseButton->text()), "&Close");
    EXPECT_EQ(Utf8(aDialog->EditButton->text()), "&Edit");
    EXPECT_EQ(Utf8(aDialog->DeleteButton->text()), "&Delete");
    // Edit and Delete need a selected row, so both stay disabled until the click below.
    EXPECT_FALSE(aDialog->EditButton->isEnabled());
    EXPECT_FALSE(aDialog->DeleteButton->isEnabled());
    ClickRow(aDialog->AddendumList, 1);
    EXPECT_TRUE(aDialog->EditButton->isEnabled());
    EXPECT_TRUE(aDialog->DeleteButton->isEnabled());
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  // Close ends the window with 1, the result with which the ticks are applied.
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AddendumWindowsTest, AddCreatesOnlyNewNonEmptyNamesAndSavesTheList) {
  list.AddAddendum(u"NAMES");
  list.SaveToDisk();
  // The cases share one list, and the one that adds a name comes last, so the expected rows of the
  // others stay the same. The blanks around " Terms " are kept.
  struct {
    const char* typed;
    bool confirm;
    const char* rows;
  } const cases[] = {
      {"Names", true, "[x] NAMES\n"},  // the same name but for the case of ASCII letters
      {"", true, "[x] NAMES\n"},
      {"Terms", false, "[x] NAMES\n"},  // cancelled
      {" Terms ", true, "[x] NAMES\n[x]  Terms \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string seen;
    Manage([&](TManageAddendumsDialog* aDialog) {
      // The answer is set up before the click, because the click blocks while the input box is
      // open.
      AnswerInputBox(QString::fromUtf8(c.typed), c.confirm, &seen);
      QTest::mouseClick(aDialog->AddButton, Qt::LeftButton);
      EXPECT_EQ(Rows(aDialog->AddendumList), c.rows);
      QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
    });
    // Nothing follows the last bar because the box opens with an empty text.
    EXPECT_EQ(seen, "Vettra Speller | Enter a Name for the new Addendum | ");
    EXPECT_EQ(Addendums(list), c.rows);
  }
  // The test has not saved since "NAMES", so the second line was written by the window when the
  // addendum was added.
  EXPECT_EQ(ListFileText(list), "1NAMES\r\n1 Terms \r\n");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AddendumWindowsTest, CyrillicNamesThatDifferInCaseAreTwoAddendums) {
  list.AddAddendum(u"ИМЕНА");
  Manage([](TManageAddendumsDialog* aDialog) {
    AnswerInputBox(QString::fromUtf8("имена"), true);
    QTest::mouseClick(aDialog->AddButton, Qt::LeftButton);
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  // Only ASCII letters are compared without case, so the Cyrillic name in small letters is a new
  // one.
  EXPECT_EQ(Addendums(list), "[x] ИМЕНА\n[x] имена\n");
}

// A slash cannot stand in a file name: the addendum and its row both show the underscore, so
// that the row's tick and Delete reach the addendum.
TEST_F(AddendumWindowsTest, ANameWithASlashBecomesOneWithAnUnderscore) {
  Manage([](TManageAddendumsDialog* aDialog) {
    AnswerInputBox("IT/Terms", true);
    QTest::mouseClick(aDialog->AddButton, Qt::LeftButton);
    EXPECT_EQ(Rows(aDialog->AddendumList), "[x] IT_Terms\n");
    // The tick finds its addendum through the row's name, so the row has to show the repaired name
    // and not the typed one.
    ToggleRow(aDialog->AddendumList, 0);
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(Addendums(list), "[ ] IT_Terms\n");
  EXPECT_EQ(ListFileText(list), "1IT_Terms\r\n");  // saved when added, the tick not yet
  EXPECT_EQ(Utf8(list.GetAddendum(0)->FileName()),
            (folder / "VettraQASpellerH_bg_BG.IT_Terms.txt").string());

  // The name is already in the list, so this adds a word to the same addendum, and the save gives
  // it a file to delete.
  AddWithFile(u"IT_Terms", u"сървър");
  const fs::path file = folder / "VettraQASpellerH_bg_BG.IT_Terms.txt";
  ASSERT_TRUE(fs::exists(file));
  boxes.answer = MessageResult::Yes;
  Manage([](TManageAddendumsDialog* aDialog) {
    ClickRow(aDialog->AddendumList, 0);
    QTest::mouseClick(aDialog->DeleteButton, Qt::LeftButton);
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(Addendums(list), "");
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(AddendumWindowsTest, TicksAreAppliedOnlyWhenClosedWithClose) {
  list.AddAddendum(u"Names");
  list.AddAddendum(u"Terms").SetIsActive(false);
  list.SaveToDisk();
  Manage([](TManageAddendumsDialog* aDialog) {
    // Toggling both rows in opposite directions shows that a tick can be set as well as cleared.
    ToggleRow(aDialog->AddendumList, 0);
    ToggleRow(aDialog->AddendumList, 1);
    EXPECT_EQ(Rows(aDialog->AddendumList), "[ ] Names\n[x] Terms\n");
    QTest::keyClick(aDialog, Qt::Key_Escape);  // no way out but Close
    EXPECT_TRUE(aDialog->isVisible());
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  EXPECT_EQ(Addendums(list), "[ ] Names\n[x] Terms\n");
  EXPECT_EQ(ListFileText(list), "1Names\r\n0Terms\r\n");  // not saved by the window
  list.SaveToDisk();
  EXPECT_EQ(ListFileText(list), "0Names\r\n1Terms\r\n");

  // Closed any other way (here by the window system), the ticks are dropped.
  TManageAddendumsDialog dialog;
  WhenModalShown<TManageAddendumsDialog>([](TManageAddendumsDialog* aDialog) {
    ToggleRow(aDialog->AddendumList, 0);
    // Any result other than 1 will do here; 2 is also what Cancel gives in the other windows.
    aDialog->done(2);
  });
  EXPECT_EQ(dialog.ShowModal(list), 2);
  // Row 0 was ticked before the window ended, and the list still has it inactive.
  EXPECT_EQ(Addendums(list), "[ ] Names\n[x] Terms\n");
}

TEST_F(AddendumWindowsTest, DeleteAsksAndRemovesTheFileAtOnce) {
  AddWithFile(u"Names", u"Иван");
  AddWithFile(u"Terms", u"сървър");
  const fs::path names = folder / "VettraQASpellerH_bg_BG.Names.txt";
  ASSERT_TRUE(fs::exists(names));
  // No comes first, because Yes removes the file and the row that both rounds start from.
  for (MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
    SCOPED_TRACE(answer == MessageResult::Yes ? "Yes" : "No");
    boxes.shown.clear();
    boxes.answer = answer;
    Manage([&](TManageAddendumsDialog* aDialog) {
      ClickRow(aDialog->AddendumList, 0);
      QTest::mouseClick(aDialog->DeleteButton, Qt::LeftButton);
      // Checked while the window is still open, so the file goes with the click and not when the
      // window closes.
      EXPECT_EQ(fs::exists(names), answer == MessageResult::No);
      EXPECT_EQ(Rows(aDialog->AddendumList),
                answer == MessageResult::No ? "[x] Names\n[x] Terms\n" : "[x] Terms\n");
      QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Question);
    EXPECT_EQ(boxes.shown[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(Utf8(boxes.shown[0].caption), "Vettra Speller");
    EXPECT_EQ(Utf8(boxes.shown[0].text), "Do you really want to delete the selected Addendums?");
  }
  EXPECT_EQ(Addendums(list), "[x] Terms\n");
  // Only the word file is gone so far; the list file names the deleted addendum until SaveToDisk.
  EXPECT_EQ(ListFileText(list), "1Names\r\n1Terms\r\n");  // until the next save
  list.SaveToDisk();
  EXPECT_EQ(ListFileText(list), "1Terms\r\n");

  // Without a selection Delete asks nothing (it is not even enabled).
  boxes.shown.clear();
  Manage([](TManageAddendumsDialog* aDialog) {
    // Calls the action directly, since a click on the disabled button would not reach it.
    aDialog->DeleteActionExecute();
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  EXPECT_TRUE(boxes.shown.empty());
}

// Rows are chosen as a user does: a click, then Ctrl+click for each further row.
void SelectRows(QTreeWidget* aList, const std::vector<int>& aRows) {
  // The plain first click drops an earlier selection and the Ctrl clicks add to it. With {2, 1}
  // the rows are picked from the bottom up, so the order of picking must not matter.
  for (std::size_t i = 0; i < aRows.size(); ++i) {
    const QRect rect = aList->visualItemRect(aList->topLevelItem(aRows[i]));
    QTest::mouseClick(aList->viewport(), Qt::LeftButton,
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
  }
}

// Lists the names in row order, whatever the order of the clicks; a blank follows each one.
std::string SelectedRowNames(const QTreeWidget* aList) {
  std::string names;
  for (int i = 0; i < aList->topLevelItemCount(); ++i)
    if (aList->topLevelItem(i)->isSelected()) names += Utf8(aList->topLevelItem(i)->text(0)) + " ";
  return names;
}

// The cases cover the first, a middle and the last row, two rows apart and two next to each other,
// where removing one row shifts the ones below it.
TEST_F(AddendumWindowsTest, DeleteRemovesExactlyTheSelectedAddendumsAndTheirFiles) {
  struct {
    const char* name;
    std::vector<int> selected;
    const char* left;
  } const cases[] = {
      {"first", {0}, "[x] two\n[x] three\n"}, {"middle", {1}, "[x] one\n[x] three\n"},
      {"last", {2}, "[x] one\n[x] two\n"},    {"first and last", {0, 2}, "[x] two\n"},
      {"last two", {2, 1}, "[x] one\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the list and the folder are emptied, so files from the case before cannot count as left
    // over.
    list.Clear();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char16_t* name : {u"one", u"two", u"three"}) AddWithFile(name, u"дума");
    boxes.answer = MessageResult::Yes;
    Manage([&](TManageAddendumsDialog* aDialog) {
      SelectRows(aDialog->AddendumList, c.selected);
      QTest::mouseClick(aDialog->DeleteButton, Qt::LeftButton);
      EXPECT_EQ(Rows(aDialog->AddendumList), c.left);
      QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
    });
    EXPECT_EQ(Addendums(list), c.left);
    // The files are written out in the same form as the rows, so one expected text serves the
    // window, the list and the disk.
    std::string files;
    for (const char* name : {"one", "two", "three"})
      if (fs::exists(folder / ("VettraQASpellerH_bg_BG." + std::string(name) + ".txt")))
        files += std::string("[x] ") + name + "\n";
    EXPECT_EQ(files, c.left) << "the word files left on disk";
    list.SaveToDisk();
    std::string saved = ListFileText(list);
    // Built from the list in memory with the flag 1 throughout, since no tick is changed here:
    // "one" and "two" give "1one\r\n1two\r\n".
    EXPECT_EQ(saved, [&] {
      std::string expected;
      for (int32_t i = 0; i < list.AddendumCount(); ++i)
        expected += "1" + Utf8(list.GetAddendum(i)->Name()) + "\r\n";
      return expected;
    }());
    // Each case leaves at least one addendum, so two empty texts cannot pass as equal.
    EXPECT_FALSE(saved.empty());
  }
}

// Adding a name that the list already holds, as typed or as the file-safe form it would take,
// shows that addendum's row instead of adding a second row for it.
TEST_F(AddendumWindowsTest, AddingAnAddendumThatExistsSelectsItsRow) {
  // All three stand for IT_Terms: one by replacing the slash, one by ignoring ASCII case and one
  // as it is.
  struct {
    const char* typed;
  } const cases[] = {{"IT/Terms"}, {"it_terms"}, {"IT_Terms"}};
  list.AddAddendum(u"Names");
  list.AddAddendum(u"IT_Terms");
  list.AddAddendum(u"Имена");
  list.SaveToDisk();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Manage([&](TManageAddendumsDialog* aDialog) {
      // Another row is selected first, so the selection has to move for the check below to pass.
      ClickRow(aDialog->AddendumList, 0);
      AnswerInputBox(QString::fromUtf8(c.typed), true);
      QTest::mouseClick(aDialog->AddButton, Qt::LeftButton);
      EXPECT_EQ(Rows(aDialog->AddendumList), "[x] Names\n[x] IT_Terms\n[x] Имена\n");
      EXPECT_EQ(SelectedRowNames(aDialog->AddendumList), "IT_Terms ");
      // The current row moves along with the selection, so keys pressed next act on the row that
      // was found.
      EXPECT_EQ(aDialog->AddendumList->currentItem(), aDialog->AddendumList->topLevelItem(1));
      QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
    });
    EXPECT_EQ(Addendums(list), "[x] Names\n[x] IT_Terms\n[x] Имена\n");
  }
  EXPECT_EQ(ListFileText(list), "1Names\r\n1IT_Terms\r\n1Имена\r\n");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AddendumWindowsTest, EditWithoutADesktopHandlerShowsTheErrorBox) {
  AddWithFile(u"Names", u"Иван");
  TScopedRecordingDesktopOpener desktop;
  // The recorder now reports that nothing could open the file, while it still notes the attempt.
  desktop.answer = false;
  Manage([](TManageAddendumsDialog* aDialog) {
    ClickRow(aDialog->AddendumList, 0);
    QTest::mouseClick(aDialog->EditButton, Qt::LeftButton);
    EXPECT_TRUE(aDialog->isVisible());
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  // The file was handed to the desktop once, and the error box came after that.
  ASSERT_EQ(desktop.opened.size(), 1u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, MessageKind::Error);
  EXPECT_EQ(Utf8(boxes.shown[0].caption), "Manage Addendums");
  EXPECT_EQ(
      Utf8(boxes.shown[0].text),
      "No application could open " + (folder / "VettraQASpellerH_bg_BG.Names.txt").string() + ".");
}

TEST_F(AddendumWindowsTest, EditOpensTheWordFileWithTheDesktopAndNothingWithoutOne) {
  AddWithFile(u"Names", u"Иван");
  // Added after the save and without a word, so it has no file on disk and Edit has nothing to
  // open.
  list.AddAddendum(u"Empty");
  TScopedRecordingDesktopOpener desktop;
  Manage([](TManageAddendumsDialog* aDialog) {
    ClickRow(aDialog->AddendumList, 1);
    QTest::mouseClick(aDialog->EditButton, Qt::LeftButton);
    ClickRow(aDialog->AddendumList, 0);
    // The space bar presses the button that has the focus, so Edit is reached by the keyboard as
    // well as by the mouse.
    QTest::keyClick(aDialog->EditButton, Qt::Key_Space);
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  });
  // Two presses of Edit gave one opened file, the one that exists.
  ASSERT_EQ(desktop.opened.size(), 1u);
  EXPECT_EQ(Utf8(desktop.opened[0].toLocalFile()),
            (folder / "VettraQASpellerH_bg_BG.Names.txt").string());
}

// The folder question comes as soon as the window is active, before anything else can be done
// in it: the test answers the folder window first and then closes the management window.
TEST_F(AddendumWindowsTest, WithoutAValidFolderTheFolderWindowIsOffered) {
  struct {
    const char* name;
    std::u16string start;
    bool chooseFolder;
  } const cases[] = {{"no folder, Cancel", u"", false},
                     {"vanished folder, OK", platform::FromPath(dir.Path() / "gone"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    list.SetBaseDir(c.start);
    // Each case has a folder of its own, so the check for its existence at the end is not met by
    // another case.
    const fs::path chosen = dir.Path() / "chosen" / c.name;
    std::string offered;
    WhenModalShown<TAddendumsDirDialog>(
        [&](TAddendumsDirDialog* aFolder) {
          offered = Utf8(aFolder->AddendumDirEdit->text());
          // Set up from inside the folder window, so that it acts only after the question has been
          // answered.
          WhenModalShown<TManageAddendumsDialog>([](TManageAddendumsDialog* aDialog) {
            QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
          });
          if (!c.chooseFolder) {
            QTest::mouseClick(aFolder->CancelButton, Qt::LeftButton);
            return;
          }
          // The edit already holds the offered folder, and typing would add to it.
          aFolder->AddendumDirEdit->clear();
          TypeText(aFolder->AddendumDirEdit, QString::fromStdString(chosen.string()));
          QTest::mouseClick(aFolder->OKButton, Qt::LeftButton);
        },
        "folder window");
    TManageAddendumsDialog dialog;
    EXPECT_EQ(dialog.ShowModal(list), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Information);
    EXPECT_EQ(Utf8(boxes.shown[0].caption), "Norlith Vettra SpellChecker");
    EXPECT_EQ(Utf8(boxes.shown[0].text),
              "No valid Root folder for Addendums is defined.\nPlease define a folder in order "
              "to manage Addendum files.");
    // With no folder the default one is offered; a folder that has vanished is offered again as it
    // was, so that OK can create it.
    EXPECT_EQ(offered, c.start.empty() ? Utf8(DefaultAddendumsDir()) : Utf8(c.start));
    // Cancel leaves the list without a folder and creates nothing, while OK both sets the folder
    // and creates it.
    EXPECT_EQ(Utf8(list.BaseDir()), c.chooseFolder ? chosen.string() : "");
    EXPECT_EQ(fs::is_directory(chosen), c.chooseFolder);
  }
}

// Add asks for a folder first while there is none; cancelling that adds nothing.
TEST_F(AddendumWindowsTest, AddWithoutAFolderAsksForOneFirst) {
  list.SetBaseDir(u"");
  const fs::path chosen = dir.Path() / "later";
  auto addTwice = [&](TManageAddendumsDialog* aDialog) {
    // The first round cancels and the second chooses a folder, within the same open window, so a
    // cancelled question must come again on the next Add.
    for (bool choose : {false, true}) {
      WhenModalShown<TAddendumsDirDialog>(
          [&, choose](TAddendumsDirDialog* aFolder) {
            if (!choose) {
              QTest::mouseClick(aFolder->CancelButton, Qt::LeftButton);
              return;
            }
            aFolder->AddendumDirEdit->setText(QString::fromStdString(chosen.string()));
            QTest::mouseClick(aFolder->OKButton, Qt::LeftButton);
          },
          "folder window on Add");
      AnswerInputBox("Names", true);
      QTest::mouseClick(aDialog->AddButton, Qt::LeftButton);
      EXPECT_EQ(Rows(aDialog->AddendumList), choose ? "[x] Names\n" : "");
    }
    QTest::mouseClick(aDialog->CloseButton, Qt::LeftButton);
  };
  WhenModalShown<TAddendumsDirDialog>(
      [&](TAddendumsDirDialog* aFolder) {
        // The window asks for a folder as it opens too. That question is cancelled here, so that
        // Add meets a list still without one.
        WhenModalShown<TManageAddendumsDialog>(addTwice);
        QTest::mouseClick(aFolder->CancelButton, Qt::LeftButton);
      },
      "folder window on opening");
  TManageAddendumsDialog dialog;
  dialog.ShowModal(list);
  EXPECT_EQ(Addendums(list), "[x] Names\n");
  EXPECT_EQ(ListFileText(list), "1Names\r\n");
  // One message on opening and one for each of the two clicks on Add.
  EXPECT_EQ(boxes.shown.size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Set Addendum Folder

class AddendumsDirDialogTest : public ::testing::Test {
 protected:
  // Shows the window with aStart, runs aDrive on it and returns the modal result.
  int Show(const std::u16string& aStart, std::function<void(TAddendumsDirDialog*)> aDrive) {
    // AddendumsDir goes both ways: it holds the folder to start from and, after ShowModal, the
    // chosen folder or an empty text after Cancel. The window is a member, so one test can show it
    // several times.
    dialog.AddendumsDir = aStart;
    WhenModalShown<TAddendumsDirDialog>(aDrive, "folder window");
    return dialog.ShowModal();
  }
  TempDir dir;
  TAddendumsDirDialog dialog;
  platform::ScopedRecordingMessageBoxes boxes;
};

TEST_F(AddendumsDirDialogTest, OpensOnTheDefaultFolderUnderTheUserDataFolder) {
  const int result = Show(u"", [](TAddendumsDirDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->windowTitle()), "Set Addendum Folder");
    EXPECT_EQ(Utf8(aDialog->Label1->text()), "Addendum &Folder");
    EXPECT_EQ(aDialog->Label1->buddy(), aDialog->AddendumDirEdit);
    EXPECT_EQ(Utf8(aDialog->BrowseButton->text()), "...");
    EXPECT_TRUE(aDialog->OKButton->isDefault());
    EXPECT_FALSE(aDialog->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::mouseClick(aDialog->CancelButton, Qt::LeftButton);
  });
  EXPECT_EQ(result, 2);
  // The empty last part gives the path its trailing "/", as the function returns it. The folder
  // below "Norlith" carries the name of the running program.
  const fs::path expected = platform::UserDataDir() / "Norlith" / "addendum_windows_test" / "";
  EXPECT_EQ(Utf8(GetUserDataDir()), expected.string());
  // Asking for the user data folder also creates it.
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(Utf8(DefaultAddendumsDir()), expected.string() + "Addendums/");
  EXPECT_EQ(Utf8(GetExeBaseName()), "addendum_windows_test");
}

TEST_F(AddendumsDirDialogTest, CancelLeavesTheFolderEmpty) {
  const std::u16string start = platform::FromPath(dir.Path() / "new");
  const int result = Show(start, [](TAddendumsDirDialog* aDialog) {
    EXPECT_EQ(Utf8(aDialog->AddendumDirEdit->text()), Utf8(aDialog->AddendumsDir));
    // Alt+C reaches Cancel through the underlined letter of its caption.
    QTest::keyClick(aDialog, Qt::Key_C, Qt::AltModifier);
  });
  EXPECT_EQ(result, 2);
  // The starting folder is not handed back after Cancel, so a caller can tell from the empty text
  // that nothing was chosen.
  EXPECT_EQ(dialog.AddendumsDir, u"");
  EXPECT_FALSE(fs::exists(dir.Path() / "new"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AddendumsDirDialogTest, OkCreatesAMissingFolderWithItsParents) {
  const fs::path target = dir.Path() / "a" / "b" / "c";
  const int result = Show(platform::FromPath(dir.Path()), [&](TAddendumsDirDialog* aDialog) {
    aDialog->AddendumDirEdit->setFocus();
    // The edit starts with the temporary folder, so typing at its end gives that folder with
    // "/a/b/c" behind it; neither "a" nor "b" exists yet.
    QTest::keyClick(aDialog->AddendumDirEdit, Qt::Key_End);
    TypeText(aDialog->AddendumDirEdit, "/a/b/c");
    QTest::keyClick(aDialog->AddendumDirEdit, Qt::Key_Return);  // the default button
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Utf8(dialog.AddendumsDir), target.string());
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_TRUE(boxes.shown.empty());
}

// A folder that cannot be made is reported and keeps the window open; Cancel then leaves.
TEST_F(AddendumsDirDialogTest, AFolderThatCannotBeCreatedKeepsTheWindowOpen) {
  // A plain file in the path makes it impossible to create a folder below it, whatever the rights
  // of the user.
  testing::WriteFileBytes(dir.Path() / "file", "x");
  struct {
    const char* name;
    QString text;
    const char* message;
  } const cases[] = {
      {"empty", "", "Unable to create directory"},
      {"under a file", QString::fromStdString((dir.Path() / "file" / "sub").string()),
       "Unable to create directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    // The starting folder does not matter, because the text is replaced before OK is clicked.
    const int result = Show(u"/unused", [&](TAddendumsDirDialog* aDialog) {
      aDialog->AddendumDirEdit->setText(c.text);
      QTest::mouseClick(aDialog->OKButton, Qt::LeftButton);
      // The window stays open after the error, so the text could be corrected; Cancel is needed to
      // leave.
      EXPECT_TRUE(aDialog->isVisible());
      QTest::mouseClick(aDialog->CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialog.AddendumsDir, u"");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, MessageKind::Error);
    // Compares the beginning only, since a path and the system's reason can follow the line break.
    EXPECT_EQ(Utf8(boxes.shown[0].text).substr(0, std::string(c.message).size()), c.message);
  }
  // Looks at the box of the last case, so "under a file" has to stay at the end of the table.
  EXPECT_EQ(Utf8(boxes.shown[0].text), "Unable to create directory\n" +
                                           (dir.Path() / "file" / "sub").string() +
                                           ": Not a directory");
}

// The folder browser starts at the edit's text without its blanks; a choice replaces the text,
// a cancel keeps it.
TEST_F(AddendumsDirDialogTest, BrowseOffersTheFolderBrowserAtTheEditsFolder) {
  fs::create_directories(dir.Path() / "start");
  fs::create_directories(dir.Path() / "picked");
  for (bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "picked" : "cancelled");
    std::string title, startedAt, after;
    // The blanks do two jobs: the browser has to start without them, and after a cancel the edit
    // must still have them.
    const QString start = "  " + QString::fromStdString((dir.Path() / "start").string()) + " ";
    Show(u"/unused", [&](TAddendumsDirDialog* aDialog) {
      aDialog->AddendumDirEdit->setText(start);
      WhenModalShown<QFileDialog>(
          [&](QFileDialog* aBrowser) {
            title = Utf8(aBrowser->windowTitle());
            startedAt = aBrowser->directory().absolutePath().toStdString();
            if (!pick) {
              QTest::keyClick(aBrowser, Qt::Key_Escape);
              return;
            }
            // This is the name of the edit in Qt's own file dialog, so the browser must not be the
            // native one of the desktop.
            auto* edit = aBrowser->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromStdString((dir.Path() / "picked").string()));
            QTest::keyClick(edit, Qt::Key_Return);
          },
          "folder browser");
      QTest::mouseClick(aDialog->BrowseButton, Qt::LeftButton);
      after = Utf8(aDialog->AddendumDirEdit->text());
      QTest::mouseClick(aDialog->CancelButton, Qt::LeftButton);
    });
    // Checked after the window has closed; the lambdas filled these strings by reference.
    EXPECT_EQ(title, "Select Directory for Addendums");
    EXPECT_EQ(startedAt, (dir.Path() / "start").string());
    EXPECT_EQ(after, pick ? (dir.Path() / "picked").string() : Utf8(start));
  }
}

TEST_F(AddendumsDirDialogTest, UserDataFolderFailuresRaiseAndTheWindowDoesNotOpen) {
  testing::WriteFileBytes(dir.Path() / "plain", "x");
  fs::create_directories(dir.Path() / "data");
  // A file with the name of the folder to be made, so the data folder exists but nothing can be
  // created in it.
  testing::WriteFileBytes(dir.Path() / "data" / "Norlith", "x");
  struct {
    const char* name;
    fs::path dataHome;
    int csidl;
    const char* message;
  } const cases[] = {
      {"not a folder", dir.Path() / "plain", CSIDL_APPDATA, "UserData Directory not found"},
      {"cannot create", dir.Path() / "data", CSIDL_APPDATA, "Cannot create UserData directory"},
      {"another folder", dir.Path() / "data", 0x0005, "Bad UserData CSIDL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lasts for one round of the loop, so each case starts from the original variable.
    testing::ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome.c_str());
    UserDataCSIDL = c.csidl;
    // The folder is kept once it has been found, so without this the new variable and the new
    // number would have no effect.
    ResetUserDataDirCache();
    try {
      // An empty start makes the window ask for the default folder, and that lookup is what
      // raises.
      dialog.AddendumsDir.clear();
      dialog.ShowModal();
      ADD_FAILURE() << "no error";
    } catch (const ENorlith& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_FALSE(dialog.isVisible());
    // This is a global, so it is put back before the next case and the tests that follow.
    UserDataCSIDL = CSIDL_APPDATA;
  }
  // The variable is back to its old value here, and the cache has to forget what was looked up
  // under the changed one.
  ResetUserDataDirCache();
}

TEST_F(AddendumsDirDialogTest, NoHomeFolderMeansNoUserDataFolderRatherThanARelativeOne) {
  platform::ScopedRecordingMessageBoxes boxes;
  testing::ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
  testing::ScopedEnv home("HOME", nullptr);
  // With both variables gone the lookup is the last source of a home folder, and here it finds
  // none.
  platform::InstallHomeLookup([]() -> std::optional<std::string> { return std::nullopt; });
  ResetUserDataDirCache();
  const fs::path before = fs::current_path();
  // A relative path would create "Norlith" in the working directory, so that is moved to an empty
  // folder where it would be noticed.
  fs::current_path(dir.Path());
  try {
    GetUserDataDir();
    ADD_FAILURE() << "no error";
  } catch (const ENorlith& e) {
    EXPECT_STREQ(e.what(), "UserData Directory not found");
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "Norlith"));
  // The working directory, the lookup and the cache belong to the whole process, so they are put
  // back for later tests.
  fs::current_path(before);
  platform::InstallHomeLookup(nullptr);
  ResetUserDataDirCache();
}

// ---------------------------------------------------------------------------------------------
// Select Instances to add

TEST(AddendumWordsSelectDialogTest, MarksFollowTheTicksOnOkAndCancelAlike) {
  // The marks are the same for OK and Cancel, so the caller has to go by the result, 1 or 2, and
  // not by the marks. In the last case row 2 is unticked and its mark is 0 in spite of Cancel.
  struct {
    const char* name;
    std::vector<int> untick;
    bool ok;
    std::vector<int> marks;
  } const cases[] = {
      {"OK, all ticked", {}, true, {1, 1, 1}},
      {"OK, one unticked", {1}, true, {1, 0, 1}},
      {"OK, every spelling unticked", {0, 1, 2}, true, {0, 0, 0}},
      {"Cancel, one unticked", {2}, false, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMarkedStringList words = {{u"Sofia", 1}, {u"SOFIA", 1}, {u"sofia", 1}};
    TAddendumWordsSelectDialog dialog;
    // The window works on the caller's own list through the pointer, so the list is declared first
    // and outlives the window.
    dialog.SetWordList(&words);
    WhenModalShown<TAddendumWordsSelectDialog>([&](TAddendumWordsSelectDialog* aDialog) {
      EXPECT_EQ(Utf8(aDialog->windowTitle()), "Select Instances to add");
      EXPECT_TRUE(aDialog->ListView->isHeaderHidden());
      EXPECT_EQ(Rows(aDialog->ListView), "[x] Sofia\n[x] SOFIA\n[x] sofia\n");
      for (int row : c.untick) ToggleRow(aDialog->ListView, row);
      QTest::mouseClick(c.ok ? aDialog->OKButton : aDialog->CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), c.ok ? 1 : 2);
    ASSERT_EQ(words.size(), 3u);
    std::vector<int> marks;
    for (const TMarkedString& word : words) marks.push_back(word.Mark);
    EXPECT_EQ(marks, c.marks);
    // Only the marks change; the texts keep their spelling and their place.
    EXPECT_EQ(Utf8(words[1].Text), "SOFIA");
  }
}

TEST(AddendumWordsSelectDialogTest, WithoutAListTheWindowIsEmptyAndEscapeCancels) {
  TAddendumWordsSelectDialog dialog;
  WhenModalShown<TAddendumWordsSelectDialog>([](TAddendumWordsSelectDialog* aDialog) {
    EXPECT_EQ(aDialog->ListView->topLevelItemCount(), 0);
    QTest::keyClick(aDialog, Qt::Key_Escape);
  });
  // Escape gives 2, the same as the Cancel button, and not the 0 with which Qt rejects a dialog by
  // default.
  EXPECT_EQ(dialog.exec(), 2);
}

}  // namespace
}  // namespace vettra
