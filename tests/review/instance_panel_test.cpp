// The instance panel of the review window: which instance of the current word it shows, how
// the number is kept in range, and how the target marks the word.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <string>

#include "review/instance_panel.h"
#include "review/speller_confirm_dialog.h"
#include "review/speller_confirm_options_frame.h"
#include "tests/review/review_window_fixture.h"

namespace vettra {
namespace {

using testing::IdlePass;
using testing::ReviewWindowTest;
using testing::Text;

// The shown instance as "n of N: source", after an idle pass.
std::string Shown(TSpellerConfirmDialog& aDialog) {
  // The panel's number, count and text are settled by an idle pass, so reading them straight after
  // a click or key press could return the previous word's state.
  IdlePass();
  const TInstancePanel& panel = *aDialog.SegmentPanel;
  // The count label supplies the "of N" part itself, so "4 of 6: A 4" joins the selector's 4, the
  // label's "of 6" and the source box's "A 4".
  return std::to_string(panel.CurrentSegmentEdit->value()) + " " +
         Text(panel.SegmentCountLabel->text()) + ": " +
         Text(panel.SourceSegmentEdit->toPlainText());
}

// The target box's text with bold red runs in brackets; any other formatting shows as braces.
std::string Marked(const QTextEdit* aEdit) {
  std::string out;
  for (QTextBlock block = aEdit->document()->begin(); block.isValid(); block = block.next()) {
    // Each text block counts as one line, so a "\r\n" that the panel turns into a block boundary
    // appears here as a single "\n".
    if (block != aEdit->document()->begin()) out += "\n";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      const bool bold = format.fontWeight() == QFont::Bold;
      const bool red = format.hasProperty(QTextFormat::ForegroundBrush) &&
                       format.foreground().color() == QColor(255, 0, 0);
      // An unset foreground also yields a colour, so the property check is what separates plain
      // text from text explicitly given a colour other than red.
      const bool other = format.hasProperty(QTextFormat::ForegroundBrush) && !red;
      const std::string text = Text(fragment.text());
      // Bold alone or red alone lands in braces, so a run that lost half of its marking fails the
      // comparison instead of passing as plain or marked.
      out += bold && red ? "[" + text + "]" : bold || red || other ? "{" + text + "}" : text;
    }
  }
  return out;
}

int RowOf(QAbstractItemView* aView, const char* aCaption) {
  for (int row = 0; row < aView->model()->rowCount(); ++row)
    if (Text(aView->model()->index(row, 0).data().toString()) == aCaption) return row;
  // The failure is not fatal: the caller goes on with row 0, so later mismatches in the same test
  // may only follow from this one.
  ADD_FAILURE() << "no row " << aCaption;
  return 0;
}

class InstancePanelTest : public ReviewWindowTest {
 protected:
  // aCount segments whose target is aWord and whose sources are "<aName> 1" and so on.
  void Instances(const char* aWord, const char* aName, int aCount) {
    // Counting from 1 makes the number in the source text equal the instance number, so a result
    // such as "4 of 6: A 4" checks the selector and the loaded segment against each other.
    for (int i = 1; i <= aCount; ++i)
      Segment((std::string(aName) + " " + std::to_string(i)).c_str(), aWord);
  }
  static void Click(QAbstractItemView* aView, const char* aCaption) {
    ClickRow(aView, RowOf(aView, aCaption));
  }
  static void TypeInstance(TSpellerConfirmDialog& aDialog, const char* aNumber) {
    IdlePass();  // the selector knows the word's count once the window has been idle
    QSpinBox* box = aDialog.SegmentPanel->CurrentSegmentEdit;
    QTest::mouseClick(box->findChild<QLineEdit*>(), Qt::LeftButton);
    // Selects the old number so that the digits replace it; otherwise typing 3 next to an existing
    // 1 would give 13 or 31.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, aNumber);
  }
};

TEST_F(InstancePanelTest, NumberIsKeptAcrossWordsWithinEachWordsCount) {
  Instances("a6", "A", 6);
  Instances("b2", "B", 2);
  Instances("c9", "C", 9);
  Execute([](TSpellerConfirmDialog& dialog) {
    // "c9" has the most instances, so it heads the list although its segments were added last.
    EXPECT_EQ(Shown(dialog), "1 of 9: C 1") << "the first row after activation";
    Click(dialog.WordListView, "a6");
    EXPECT_EQ(Shown(dialog), "1 of 6: A 1");
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(dialog.WordListView, Qt::Key_Up, Qt::ControlModifier);  // Next Instance
      IdlePass();
    }
    EXPECT_EQ(Shown(dialog), "4 of 6: A 4");
    Click(dialog.WordListView, "b2");
    // Instance 4 does not exist for a word with two instances, so the number drops to the last
    // one, 2.
    EXPECT_EQ(Shown(dialog), "2 of 2: B 2");
    Click(dialog.WordListView, "c9");
    // The reduced number is what carries over: the panel stays at 2 and does not go back to the 4
    // reached on "a6", though "c9" has room for it.
    EXPECT_EQ(Shown(dialog), "2 of 9: C 2");
    QTest::keyClick(dialog.WordListView, Qt::Key_Down, Qt::ControlModifier);  // Previous
    EXPECT_EQ(Shown(dialog), "1 of 9: C 1");
    // Already at 1, a further step back neither reaches 0 nor wraps round to 9.
    QTest::keyClick(dialog.WordListView, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Shown(dialog), "1 of 9: C 1") << "the selector stays in its range";
    // The up-down arrow of the selector itself.
    QSpinBox* box = dialog.SegmentPanel->CurrentSegmentEdit;
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(Shown(dialog), "2 of 9: C 2");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(InstancePanelTest, TypedNumbersAreClampedToTheWordsInstances) {
  Instances("a6", "A", 6);
  Execute([this](TSpellerConfirmDialog& dialog) {
    struct Row {
      const char* typed;
      const char* shown;
    };
    // With six instances, 0 rises to 1 and 99 falls to 6. The twelve-digit entry does not fit in a
    // 32-bit int, so it also covers input that the selector cannot hold as a number.
    const Row rows[] = {{"3", "3 of 6: A 3"},
                        {"0", "1 of 6: A 1"},
                        {"99", "6 of 6: A 6"},
                        {"123456789012", "6 of 6: A 6"}};
    for (const Row& row : rows) {
      TypeInstance(dialog, row.typed);
      EXPECT_EQ(Shown(dialog), row.shown) << row.typed;
    }
    // The word list keeps its current word while the selector has the focus.
    EXPECT_TRUE(dialog.SegmentPanel->CurrentSegmentEdit->hasFocus());
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(InstancePanelTest, TargetShowsEveryWholeWordOccurrenceInBoldRed) {
  struct Row {
    const char* name;
    const char* target;
    const char* word;
    const char* marked;
  };
  // In the first row "дума2" is marked up to the digit, because a digit ends a word, while
  // "думата" goes on with letters and stays plain.
  const Row rows[] = {
      {"twice, digits allowed, longer words not, any case", "Дума и дума, думата и дума2", "Дума",
       "[Дума] и [дума], думата и [дума]2"},
      {"a lower-case word finds capitals", "Дума и дума, думата и дума2", "думата",
       "Дума и дума, [думата] и дума2"},
      {"protection markup is not shown", "Отвори <ut>%s</ut> сега", "Отвори", "[Отвори] %s сега"},
      {"lines stay lines", "ред и\r\nред", "ред", "[ред] и\n[ред]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture's segments outlive one Execute, so without clearing them the previous row's
    // target would be reviewed again along with this one.
    segments.clear();
    Segment("Source text", row.target);
    Execute([&row](TSpellerConfirmDialog& dialog) {
      Click(dialog.WordListView, row.word);
      // Called only for its idle pass, which lets the panel load the clicked word; the returned
      // text is not needed.
      Shown(dialog);
      EXPECT_EQ(Marked(dialog.SegmentPanel->TargetSegmentEdit), row.marked);
      // No brackets or braces are expected here: the marking belongs to the target box alone.
      EXPECT_EQ(Marked(dialog.SegmentPanel->SourceSegmentEdit), "Source text");
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
  }
}

TEST_F(InstancePanelTest, RightHandListIsTheCurrentListWhileItHadTheFocusLast) {
  Segment("first", "one two");
  Segment("second", "two");
  // Discarded beforehand, "two" opens in the right-hand list. Both targets contain it, so it has
  // two instances, while "one" on the left has one.
  discarded.Add(u"two", nullptr);
  Execute([](TSpellerConfirmDialog& dialog) {
    EXPECT_EQ(Shown(dialog), "1 of 1: first") << "one, on the left";
    ClickRow(dialog.ExcludedListBox, 0);
    EXPECT_EQ(Shown(dialog), "1 of 2: first");
    // The instance shortcut works from this list as well, and steps through the instances of its
    // own current entry.
    QTest::keyClick(dialog.ExcludedListBox, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Shown(dialog), "2 of 2: second");
    EXPECT_EQ(Marked(dialog.SegmentPanel->TargetSegmentEdit), "[two]");
    // The focus moves on; the panel keeps the right-hand entry.
    dialog.OptionsFrame->ExpandButton->setFocus();
    EXPECT_EQ(Shown(dialog), "2 of 2: second");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(InstancePanelTest, EmptyRightHandListWithTheFocusShowsNothing) {
  Segment("first", "one");
  Execute([](TSpellerConfirmDialog& dialog) {
    EXPECT_EQ(Shown(dialog), "1 of 1: first");
    QTest::mouseClick(dialog.ExcludedListBox->viewport(), Qt::LeftButton);
    // Stops the test if the click did not move the focus, since the panel would then still follow
    // the word list and the checks below would prove nothing.
    ASSERT_TRUE(dialog.ExcludedListBox->hasFocus());
    // The selector goes down to 0 here, below its usual minimum of 1, and the source of "one" must
    // not linger in the box.
    EXPECT_EQ(Shown(dialog), "0 of 0: ");
    EXPECT_EQ(Marked(dialog.SegmentPanel->TargetSegmentEdit), "");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
}

TEST_F(InstancePanelTest, TextBoxesShareTheHeightUnderTheSelector) {
  TInstancePanel panel;
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // The heights go up and then down, so the boxes have to shrink as well as grow.
  for (int height : {139, 200, 121}) {
    panel.resize(595, height);
    const int top = panel.CurrentSegmentEdit->y() + panel.CurrentSegmentEdit->height() + 6;
    // Half of the space below the selector, less a gap of 10. If top were 39, a height of 139
    // would give (139 - 39) / 2 - 10 = 40: source from 39 to 79, target from 89 to 129, and 10
    // left at the bottom. An odd remainder is rounded down, which leaves the spare pixel below the
    // target.
    const int h = (height - top) / 2 - 10;
    EXPECT_EQ(panel.SourceSegmentEdit->geometry(), QRect(8, top, 580, h)) << height;
    EXPECT_EQ(panel.TargetSegmentEdit->geometry(), QRect(8, top + h + 10, 580, h)) << height;
  }
  QFont large = panel.font();
  large.setPointSize(14);
  panel.ApplyFont(large);
  // Expected places come from the neighbours' actual sizes, not fixed numbers, because the larger
  // font can widen the label and the selector; only the gaps of 8 and 6 are constant.
  EXPECT_EQ(panel.CurrentSegmentEdit->x(), panel.Label3->x() + panel.Label3->width() + 8);
  EXPECT_EQ(panel.SegmentCountLabel->x(),
            panel.CurrentSegmentEdit->x() + panel.CurrentSegmentEdit->width() + 8);
  // The text boxes must follow the selector's new height without another resize of the panel.
  EXPECT_EQ(panel.SourceSegmentEdit->y(),
            panel.CurrentSegmentEdit->y() + panel.CurrentSegmentEdit->height() + 6);
}

}  // namespace
}  // namespace vettra
