// The move and addendum commands of the review window: which words move, where the focus and
// the selection go, the shortcuts that follow the focused list, and the covered instances that
// leave the review when words go to an addendum.

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/addendum_files.h"
#include "platform/message_boxes.h"
#include "review/review_commands.h"
#include "tests/review/review_list_fixture.h"
#include "tests/support/qt_modal.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

using testing::ReviewListTest;

TEST(WordTestsTest, UpperCaseWords) {
  struct Row {
    const char* text;
    bool upper;
  };
  const Row rows[] = {{"NATO", true},  {"Х", true},     {"ДОМ", true},  {"Дом", false},
                      {"ДОМ1", false}, {"Д-Р", false},  {"Д'Р", false}, {"Т.Е.", false},
                      {"", false},     {"NATOs", false}};
  for (const Row& row : rows) {
    EXPECT_EQ(TReviewCommands::IsUpperCaseWord(platform::Utf8ToUtf16(row.text)), row.upper)
        << row.text;
  }
}

TEST(WordTestsTest, OccursAsWordAllowsDigitsAndPunctuationAsNeighbours) {
  struct Row {
    const char* word;
    const char* text;
    bool occurs;
  };
  const Row rows[] = {
      {"NATO", "the NATO summit", true},
      {"NATO", "NATOs", false},
      {"NATO", "NATO1", true},
      {"NATO", "(NATO)", true},
      {"NATO", "nato", false},
      {"NATO", "xNATO, NATO", true},
      {"ДОМ", "ДОМа", false},
      {"ДОМ", "ДОМ.", true},
      {"NATO", "", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TReviewCommands::OccursAsWord(platform::Utf8ToUtf16(row.word),
                                            platform::Utf8ToUtf16(row.text)),
              row.occurs)
        << row.word << " in " << row.text;
  }
  EXPECT_TRUE(TReviewCommands::IsAbbreviation(u"т.е."));
  EXPECT_TRUE(TReviewCommands::IsAbbreviation(u"Abbr."));
  EXPECT_FALSE(TReviewCommands::IsAbbreviation(u"abbr"));
  EXPECT_FALSE(TReviewCommands::IsAbbreviation(u""));
}

// Words a:5 b:4 c:3 d:2 e:1, so that the list opens as a b c d e.
class MoveTest : public ReviewListTest {
 protected:
  void OpenFive() { OpenTargets({"a a a a a b b b b c c c d d e"}); }
};

TEST_F(MoveTest, MovingSelectedRowsKeepsTheFocusRules) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    const char* left;
    const char* right;
  };
  const Row rows[] = {
      {"focused row moved: the next row takes the focus", {{1, {}}}, "a [c]* d e", "[b]"},
      {"last rows moved: the new last row",
       {{3, {}}, {4, Qt::ShiftModifier}},
       "a b [c]*",
       "[d] [e]"},
      {"focus above the selection", {{2, {}}, {0, Qt::ControlModifier}}, "[b]* d e", "[a] [c]"},
      {"focus below a moved row", {{0, {}}, {2, Qt::ControlModifier}}, "b [d]* e", "[a] [c]"},
      {"focused row not selected stays focused",
       {{1, {}}, {3, Qt::ControlModifier}, {3, Qt::ControlModifier}},
       "a c [d]* e",
       "[b]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenFive();
    for (const auto& [r, keys] : row.clicks) ClickRow(View(), r, keys);
    QTest::mouseClick(dialog->DiscardButton, Qt::LeftButton);
    EXPECT_EQ(Left(), row.left);
    std::string right = RightRows();
    right.erase(std::remove(right.begin(), right.end(), '*'), right.end());
    EXPECT_EQ(right, row.right);
    EXPECT_TRUE(View()->hasFocus());
    Close();
  }
}

TEST_F(MoveTest, MovesFromTheKeyboardAloneInBothDirections) {
  OpenFive();
  View()->setFocus();
  ASSERT_EQ(Left(), "[a]* b c d e");
  QTest::keyClick(View(), Qt::Key_Down);
  QTest::keyClick(View(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(View(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Left(), "a [d]* e");
  EXPECT_EQ(RightRows(), "[b]* [c]");
  EXPECT_TRUE(View()->hasFocus());

  // Ctrl+Left moves the right-hand selection back from the word list too; the left-hand list
  // is sorted again and the moved words are selected there.
  QTest::keyClick(View(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Left(), "a [b]* [c] d e");
  EXPECT_EQ(RightRows(), "");

  // From the right-hand list the same keys work, and its own focus is kept.
  QTest::keyClick(View(), Qt::Key_Right, Qt::ControlModifier);
  ASSERT_EQ(RightRows(), "[b]* [c]");
  Right()->setFocus();
  QTest::keyClick(Right(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Left(), "a [b]* [c] d e");
  EXPECT_TRUE(Right()->hasFocus());
  EXPECT_EQ(dialog->ActiveList(), Right());
}

TEST_F(MoveTest, AllWordsMoveByTheKeyboardFromEitherListInBothModes) {
  struct Row {
    Model::TWorkingMode mode;
    const char* opened;
  };
  // Real Misspellings mode opens with the least frequent words first.
  for (const Row& row :
       {Row{Model::wmDiscard, "[a]* b c d e"}, Row{Model::wmAccept, "[e]* d c b a"}}) {
    SCOPED_TRACE(row.opened);
    OpenTargets({"a a a a a b b b b c c c d d e"}, row.mode);
    QApplication::setActiveWindow(dialog.get());
    View()->setFocus();
    EXPECT_EQ(Left(), row.opened);
    QTest::keyClick(View(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Left(), "");
    EXPECT_EQ(RightRows().substr(0, 20), "[a]* [b] [c] [d] [e]");
    Right()->setFocus();
    QTest::keyClick(Right(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Left(), row.opened);
    EXPECT_EQ(RightRows(), "");
    // Away from both lists the moves have no shortcuts.
    dialog->CloseButton->setFocus();
    EXPECT_TRUE(dialog->ActionDiscardAll->shortcut().isEmpty());
    EXPECT_TRUE(dialog->ActionDiscardSelection->shortcut().isEmpty());
    Close();
  }
}

TEST_F(MoveTest, ShortcutsFollowTheFocusedList) {
  OpenFive();
  QApplication::setActiveWindow(dialog.get());
  auto keys = [this] {
    std::string out;
    for (QAction* action :
         {dialog->ActionDiscardSelection, dialog->ActionDiscardAll, dialog->ActionAcceptSelection,
          dialog->ActionAcceptAll, dialog->ActionDiscardCopy, dialog->ActionDiscardOpenMSWord,
          dialog->ActionDiscardOpenMSExcel, dialog->ActionAcceptCopy,
          dialog->ActionAcceptOpenMSWord, dialog->ActionAcceptOpenMSExcel}) {
      out += (out.empty() ? "" : " ") + Utf8(action->shortcut().toString());
      if (action->shortcut().isEmpty()) out += "-";
    }
    return out;
  };
  View()->setFocus();
  EXPECT_EQ(keys(),
            "Ctrl+Right Ctrl+Shift+Right Ctrl+Left Ctrl+Shift+Left Ctrl+C Ctrl+W Ctrl+E - - -");
  Right()->setFocus();
  EXPECT_EQ(keys(),
            "Ctrl+Right Ctrl+Shift+Right Ctrl+Left Ctrl+Shift+Left - - - Ctrl+C Ctrl+W Ctrl+E");
  dialog->CloseButton->setFocus();
  EXPECT_EQ(keys(), "- - - - - - - - - -");
}

TEST_F(MoveTest, DropDownButtonsOpenTheirMenusUnderTheArrowButtons) {
  OpenFive();
  // Where the screen leaves room for the menus, so that they are not moved to fit.
  dialog->setGeometry(0, 0, 600, 420);
  QApplication::processEvents();
  struct Row {
    QPushButton* menuButton;
    QPushButton* arrow;
    QMenu* popup;
  };
  for (const Row& row :
       {Row{dialog->DiscardMenuButton, dialog->DiscardButton, dialog->DiscardPopup},
        Row{dialog->AcceptMenuButton, dialog->AcceptButton, dialog->AcceptPopup}}) {
    if (row.popup == dialog->AcceptPopup) dialog->Commands().ActionDiscardAllExecute();
    QApplication::processEvents();
    ASSERT_TRUE(row.menuButton->isEnabled());
    QTest::mouseClick(row.menuButton, Qt::LeftButton);
    ASSERT_TRUE(row.popup->isVisible());
    EXPECT_EQ(row.popup->pos(), row.arrow->mapToGlobal(QPoint(1, row.arrow->height() + 1)));
    row.popup->close();
  }
}

TEST_F(MoveTest, DoubleClicksMoveTheClickedWord) {
  OpenFive();
  QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, RowCenter(View(), 2));
  EXPECT_EQ(Left(), "a b [d]* e");
  EXPECT_EQ(RightRows(), "[c]*");
  QTest::mouseDClick(Right()->viewport(), Qt::LeftButton, {}, RowCenter(Right(), 0));
  QApplication::processEvents();
  EXPECT_EQ(Left(), "a b [c]* d e");
  EXPECT_EQ(RightRows(), "");
}

TEST_F(MoveTest, AllWordsRightAndBack) {
  OpenFive();
  ClickRow(View(), 2);
  dialog->Commands().ActionDiscardAllExecute();
  EXPECT_EQ(Left(), "");
  EXPECT_EQ(RightRows(), "[a]* [b] [c] [d] [e]");
  dialog->Commands().ActionAcceptAllExecute();
  EXPECT_EQ(Left(), "[a]* b c d e");
  EXPECT_EQ(RightRows(), "");
}

// Segments with sources, for the UPPERCASE, source and abbreviation rules.
class RuleTest : public ReviewListTest {
 protected:
  void OpenRules() {
    Open({{"NATO and UN and NATO1", "NATO UN т.е. ДОМ1 Д-Р Х дом. NATO"},
          {"nothing here", "UN abc"}});
  }
  // The texts in the right-hand list's order, whatever the view's.
  std::string SortedTexts(QAbstractItemView* aView) {
    std::vector<std::u16string> texts;
    for (int row = 0; row < aView->model()->rowCount(); ++row) {
      texts.push_back(ToU16(aView->model()->index(row, 0).data().toString()));
    }
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
      return TExcludedList::FoldKey(a) < TExcludedList::FoldKey(b);
    });
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : " ") + platform::Utf16ToUtf8(text);
    return out;
  }
  std::string Texts(QAbstractItemView* aView) {
    std::string out;
    for (int row = 0; row < aView->model()->rowCount(); ++row) {
      out += (out.empty() ? "" : " ") + Utf8(aView->model()->index(row, 0).data().toString());
    }
    return out;
  }
};

TEST_F(RuleTest, RulesMoveTheirWordsRightAndBack) {
  using TCommand = void (TReviewCommands::*)();
  struct Row {
    const char* name;
    TCommand discard;
    TCommand accept;
    const char* right;
  };
  const Row rows[] = {
      {"UPPERCASE", &TReviewCommands::ActionDiscardUpperExecute,
       &TReviewCommands::ActionAcceptUpperExecute, "NATO UN Х"},
      {"UPPERCASE also in source", &TReviewCommands::ActionDiscardUpperInSourceExecute,
       &TReviewCommands::ActionAcceptUpperInSourceExecute, "NATO"},
      {"abbreviations", &TReviewCommands::ActionDiscardAbbreviationsExecute,
       &TReviewCommands::ActionAcceptAbbreviationsExecute, "дом. т.е."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OpenRules();
    const std::string all = Texts(View());
    (dialog->Commands().*row.discard)();
    EXPECT_EQ(Texts(Right()), row.right);
    // Back by the same rule, with everything else on the right too.
    dialog->Commands().ActionDiscardAllExecute();
    (dialog->Commands().*row.accept)();
    EXPECT_EQ(SortedTexts(View()), row.right);
    dialog->Commands().ActionAcceptAllExecute();
    EXPECT_EQ(Texts(View()).size(), all.size());
    Close();
  }
}

TEST_F(RuleTest, RuleMovesKeepTheRemainingSelectionAndFocus) {
  OpenTargets({"a a a a b b b C C D"});  // a b C D
  ClickRow(View(), 1);
  ClickRow(View(), 2, Qt::ControlModifier);  // b and C selected, C focused
  dialog->Commands().ActionDiscardUpperExecute();
  EXPECT_EQ(Left(), "a [b]*");
  EXPECT_EQ(RightRows(), "[C]* [D]");

  // Only moved words were selected: row 0 takes the focus and the selection.
  dialog->Commands().ActionAcceptAllExecute();
  ClickRow(View(), 3);  // D
  dialog->Commands().ActionDiscardUpperExecute();
  EXPECT_EQ(Left(), "[a]* b");

  // Selected entries that the rule leaves stay selected on the right.
  dialog->Commands().ActionDiscardAllExecute();
  ASSERT_EQ(Texts(Right()), "a b C D");
  ClickRow(Right(), 0);
  ClickRow(Right(), 2, Qt::ControlModifier);  // a and C
  dialog->Commands().ActionAcceptUpperExecute();
  EXPECT_EQ(Texts(View()), "C D");
  std::string right = RightRows();
  right.erase(std::remove(right.begin(), right.end(), '*'), right.end());
  // a stays selected; b, which followed the topmost moved entry, is selected as well.
  EXPECT_EQ(right, "[a] [b]");
  EXPECT_EQ(Left(), "[C]* [D]");
}

// Add to addendum, with a folder of addendums of its own.
class AddendumTest : public ReviewListTest {
 protected:
  AddendumTest() {
    addendums.SetBaseDir(platform::Utf8ToUtf16(folder.Path().string()));
    options.Addendums = &addendums;
  }
  std::string AddendumFile(const char* aName) {
    TNxAddendumFile* addendum = addendums.FindAddendum(platform::Utf8ToUtf16(aName));
    if (addendum == nullptr) return "";
    const std::filesystem::path file = platform::Utf16ToUtf8(addendum->FileName());
    return std::filesystem::exists(file) ? testing::ReadFileBytes(file) : "";
  }
  // Answers the spelling window: unticks aUntick, then presses OK (or Cancel).
  void AnswerSpellings(std::vector<std::string> aUntick, bool aOk, std::string* aShown) {
    testing::WhenModalShown<TAddendumWordsSelectDialog>(
        [=](TAddendumWordsSelectDialog* window) {
          QTreeWidget* list = window->ListView;
          for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const std::string text = item->text(0).toStdString();
            if (aShown)
              *aShown += (aShown->empty() ? "" : " ") + text +
                         (item->checkState(0) == Qt::Checked ? "+" : "-");
            if (std::find(aUntick.begin(), aUntick.end(), text) != aUntick.end()) {
              item->setCheckState(0, Qt::Unchecked);
            }
          }
          QTest::mouseClick(aOk ? window->OKButton : window->CancelButton, Qt::LeftButton);
        },
        "spelling window");
  }
  // Opens the popup and clicks its entry.
  void AddTo(QMenu* aPopup, const char* aCaption) {
    aPopup->popup(View()->viewport()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(aPopup));
    for (QAction* action : aPopup->actions()) {
      if (action->text().toStdString() != aCaption) continue;
      QTest::mouseClick(aPopup, Qt::LeftButton, {}, aPopup->actionGeometry(action).center());
      return;
    }
    aPopup->close();
    ADD_FAILURE() << "no entry " << aCaption;
  }

  testing::TempDir folder;
  TNxAddendumFilesList addendums{u"VettraQASpellerH_bg_BG."};
};

// The items of a popup after its last separator, as it shows them when it opens.
std::string AddendumEntries(QMenu* aPopup) {
  aPopup->popup(QPoint(0, 0));
  std::vector<std::string> items;
  for (QAction* action : aPopup->actions()) {
    if (action->isSeparator())
      items.clear();
    else if (action->isVisible())
      items.push_back(action->text().toStdString());
  }
  aPopup->close();
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : " | ") + item;
  return out;
}

TEST_F(AddendumTest, ListPopupsOfferTheActiveAddendumsInTheirOrder) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char16_t*, bool>> addendums;
    const char* entries;
  };
  const Row rows[] = {
      {"none", {}, "Manage Addendums..."},
      {"none active", {{u"Стари", false}}, "Manage Addendums..."},
      {"one", {{u"Имена", true}}, "Add to addendum: Имена | Manage Addendums..."},
      {"three of four",
       {{u"Имена", true}, {u"Стари", false}, {u"Марки", true}, {u"Places", true}},
       "Add to addendum: Имена | Add to addendum: Марки | Add to addendum: Places | "
       "Manage Addendums..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    addendums.Clear();
    for (const auto& [name, active] : row.addendums)
      addendums.AddAddendum(name).SetIsActive(active);
    OpenTargets({"алфа бета"});
    EXPECT_EQ(AddendumEntries(dialog->WordListPopup), row.entries);
    // Rebuilt each time, never added twice.
    EXPECT_EQ(AddendumEntries(dialog->WordListPopup), row.entries);
    dialog->Commands().ActionDiscardAllExecute();
    EXPECT_EQ(AddendumEntries(dialog->ExcludedPopup), row.entries);
    Close();
  }
  // A change of the active flags shows at the next opening.
  addendums.Clear();
  addendums.AddAddendum(u"Имена");
  OpenTargets({"алфа"});
  EXPECT_EQ(AddendumEntries(dialog->WordListPopup), "Add to addendum: Имена | Manage Addendums...");
  addendums.GetAddendum(0)->SetIsActive(false);
  EXPECT_EQ(AddendumEntries(dialog->WordListPopup), "Manage Addendums...");
}

TEST_F(AddendumTest, AddingOnlyTheCapitalisedSpellingRemovesTheInstancesItCovers) {
  addendums.AddAddendum(u"Имена");
  OpenTargets({"Котка", "котка", "Котка котка", "куче"});
  ASSERT_EQ(Utf8(View()->model()->index(0, 0).data().toString()), "котка");
  ClickRow(View(), 0);
  std::string shown;
  AnswerSpellings({"котка"}, true, &shown);
  AddTo(dialog->WordListPopup, "Add to addendum: Имена");
  EXPECT_EQ(shown, "котка+ Котка+");
  // The instance in the segment that holds only "Котка" is gone; the three in segments that
  // also hold "котка" stay.
  ASSERT_EQ(Utf8(View()->model()->index(0, 0).data().toString()), "котка");
  EXPECT_EQ(Utf8(View()->model()->index(0, 1).data().toString()), "3");
  const std::string file = AddendumFile("Имена");
  EXPECT_NE(file.find("\r\nКотка\r\n"), std::string::npos);
  EXPECT_EQ(file.find("\r\nкотка\r\n"), std::string::npos);
}

TEST_F(AddendumTest, EverySpellingAddedTakesTheWordOutOfTheReview) {
  addendums.AddAddendum(u"Имена");
  OpenTargets({"Котка", "котка", "куче куче куче", "мишка"});
  // куче:3 котка:2 мишка:1
  ClickRow(View(), 1);
  AnswerSpellings({}, true, nullptr);
  AddTo(dialog->WordListPopup, "Add to addendum: Имена");
  EXPECT_EQ(Left(), "куче [мишка]*");
  const std::string file = AddendumFile("Имена");
  EXPECT_NE(file.find("\r\nКотка\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nкотка\r\n"), std::string::npos);

  // A word with one spelling goes without asking.
  ClickRow(View(), 0);
  AddTo(dialog->WordListPopup, "Add to addendum: Имена");
  EXPECT_EQ(Left(), "[мишка]*");
  EXPECT_NE(AddendumFile("Имена").find("\r\nкуче\r\n"), std::string::npos);
}

TEST_F(AddendumTest, AWordOnlyInsideLongerWordsAddsItsOwnTextAndLeaves) {
  addendums.AddAddendum(u"Думи");
  OpenTargets({"кот", "котка", "котка"});
  // The fake checker reports "кот" from the first target; make its only instance a longer word.
  ASSERT_EQ(Utf8(View()->model()->index(1, 0).data().toString()), "кот");
  TUnknownWord* word = const_cast<TUnknownWord*>(View()->ItemModel()->WordListViewData(1).Word);
  word->DeleteInstance(0);
  word->Add(segments[1].get());  // "котка" holds "кот" only as a prefix
  EXPECT_EQ(addendum_spellings::CollectSpellings(*word).size(), 1u);
  ClickRow(View(), 1);
  AddTo(dialog->WordListPopup, "Add to addendum: Думи");
  EXPECT_EQ(Left(), "[котка]*");
  EXPECT_NE(AddendumFile("Думи").find("\r\nкот\r\n"), std::string::npos);
}

TEST_F(AddendumTest, CancelInTheSpellingWindowAddsNothing) {
  addendums.AddAddendum(u"Имена");
  OpenTargets({"Котка", "котка"});
  ClickRow(View(), 0);
  AnswerSpellings({}, false, nullptr);
  AddTo(dialog->WordListPopup, "Add to addendum: Имена");
  EXPECT_EQ(Utf8(View()->model()->index(0, 1).data().toString()), "2");
  EXPECT_EQ(AddendumFile("Имена").find("отка"), std::string::npos);
}

TEST_F(AddendumTest, AnAddendumThatCannotBeSavedIsReportedAndTheWindowStaysOpen) {
  TNxAddendumFile& addendum = addendums.AddAddendum(u"Имена");
  // A folder where the word file should be: the file cannot be written.
  std::filesystem::create_directory(platform::Utf16ToUtf8(addendum.FileName()));
  platform::ScopedRecordingMessageBoxes boxes;
  OpenTargets({"алфа бета бета"});
  ClickRow(View(), 1);
  AddTo(dialog->WordListPopup, "Add to addendum: Имена");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
  EXPECT_TRUE(dialog->isVisible());
  // The word went to the addendum in memory and left the review before the save failed.
  EXPECT_EQ(Left(), "[бета]*");
}

TEST_F(AddendumTest, FromTheRightHandListTheRemainingEntriesStaySelected) {
  addendums.AddAddendum(u"Имена");
  OpenTargets({"алфа бета гама"});
  dialog->Commands().ActionDiscardAllExecute();
  ASSERT_EQ(RightRows(), "[алфа]* [бета] [гама]");
  ClickRow(Right(), 0);
  ClickRow(Right(), 1, Qt::ControlModifier);
  AddTo(dialog->ExcludedPopup, "Add to addendum: Имена");
  // Nothing selected remains; the entry now at the last removed place is the current one.
  EXPECT_EQ(RightRows(), "гама*");
  EXPECT_NE(AddendumFile("Имена").find("\r\nбета\r\nалфа\r\n"), std::string::npos);
  EXPECT_EQ(dialog->Model().Pending().Count(), 1);
}

}  // namespace
}  // namespace vettra
