// Decisions the user made in the review window survive what the window does besides moving
// words: re-checks with other exclusion options, driven through the options frame.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <string>
#include <vector>

#include "review/speller_confirm_dialog.h"
#include "review/speller_confirm_options_frame.h"
#include "tests/review/review_window_fixture.h"

namespace vettra {
namespace {

using testing::ReviewWindowTest;
using testing::Text;

bool IsUpperCase(const std::u16string& aWord) {
  for (char16_t c : aWord)
    if (c < u'A' || c > u'Z') return false;
  return !aWord.empty();
}

int RowOf(QAbstractItemView* aView, const char* aText) {
  for (int row = 0; row < aView->model()->rowCount(); ++row)
    if (Text(aView->model()->index(row, 0).data().toString()) == aText) return row;
  ADD_FAILURE() << "no row " << aText;
  return 0;
}

// Selects the rows of these words with a click and Ctrl+clicks.
void SelectWords(QAbstractItemView* aView, const std::vector<const char*>& aWords) {
  for (std::size_t i = 0; i < aWords.size(); ++i) {
    const QRect rect = aView->visualRect(aView->model()->index(RowOf(aView, aWords[i]), 0));
    QTest::mouseClick(aView->viewport(), Qt::LeftButton,
                      i == 0 ? Qt::NoModifier : Qt::ControlModifier, rect.center());
  }
}

// Opens the options frame, clicks the check box and applies.
void ToggleAndApply(TSpellerConfirmOptionsFrame& aFrame, QCheckBox* aBox) {
  QTest::mouseClick(aFrame.ExpandButton, Qt::LeftButton);
  ASSERT_TRUE(aBox->isVisible());
  // On the indicator: a stretched box has empty space in its middle.
  QTest::mouseClick(aBox, Qt::LeftButton, {}, QPoint(7, aBox->height() / 2));
  QTest::mouseClick(aFrame.ApplyButton, Qt::LeftButton);
}

class ReviewDecisionsTest : public ReviewWindowTest {};

// Words that a re-check drops (an exclusion now hides them) and a later re-check brings back
// return to the list they were moved to, in either mode.
TEST_F(ReviewDecisionsTest, AnExclusionToggledOffAndOnKeepsTheMovedWordsWhereTheyWere) {
  struct Row {
    const char* name;
    TSpellerConfirmDialog::TWorkingMode mode;
    const char* confirmed;
    const char* discarded;
  };
  for (const Row& row :
       {Row{"false alarms", TSpellerConfirmDialog::wmDiscard, "ghi:1", "ABC:2 def:1"},
        Row{"real misspellings", TSpellerConfirmDialog::wmAccept, "ABC:2 def:1", ""}}) {
    SCOPED_TRACE(row.name);
    segments.clear();
    confirmed.Clear();
    discarded.Clear();
    Segments({"ABC def ghi", "ABC"});
    options.WorkingMode = row.mode;
    speller->excludes = [](const std::u16string& aWord, TVtSpellerOptions aOptions) {
      return aOptions.Contains(CVtsoExcludeUppercaseWords) && IsUpperCase(aWord);
    };
    const int result = Execute([](TSpellerConfirmDialog& dialog) {
      SelectWords(dialog.WordListView, {"ABC", "def"});
      QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
      ASSERT_EQ(Rows(dialog.ExcludedListBox), "ABC def");

      ToggleAndApply(*dialog.OptionsFrame, dialog.OptionsFrame->CheckBox4);
      EXPECT_EQ(Rows(dialog.ExcludedListBox), "def");
      EXPECT_EQ(Rows(dialog.WordListView), "ghi");
      ToggleAndApply(*dialog.OptionsFrame, dialog.OptionsFrame->CheckBox4);
      EXPECT_EQ(Rows(dialog.ExcludedListBox), "ABC def");
      EXPECT_EQ(Rows(dialog.WordListView), "ghi");
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Contents(confirmed), row.confirmed);
    EXPECT_EQ(Contents(discarded), row.discarded);
  }
}

}  // namespace
}  // namespace vettra
