// What the review window shows and asks while a translator works in it, driven by clicks and
// keys in both working modes: the instance panel of the right-hand list, Enter in the instance
// box, the question before moves are thrown away, the sort mark after a mode change, the
// captions of the export commands, the instance box's reading of a minus, and a window left
// alone that stays idle.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeView>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "model/segment_place.h"
#include "platform/message_boxes.h"
#include "review/instance_panel.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_view.h"
#include "tests/review/review_window_fixture.h"

namespace vettra {
namespace {

using platform::MessageResult;
using testing::IdlePass;
using testing::ReviewWindowTest;
using testing::Text;
using TMode = TSpellerConfirmDialog::TWorkingMode;

constexpr TMode kModes[] = {TSpellerConfirmDialog::wmDiscard, TSpellerConfirmDialog::wmAccept};

const char* ModeName(TMode aMode) {
  return aMode == TSpellerConfirmDialog::wmDiscard ? "false alarms" : "real misspellings";
}

int RowOf(QAbstractItemView* aView, const char* aText) {
  for (int row = 0; row < aView->model()->rowCount(); ++row)
    if (Text(aView->model()->index(row, 0).data().toString()) == aText) return row;
  ADD_FAILURE() << "no row " << aText;
  return 0;
}

void ClickWord(QAbstractItemView* aView, const char* aText) {
  const QRect rect = aView->visualRect(aView->model()->index(RowOf(aView, aText), 0));
  QTest::mouseClick(aView->viewport(), Qt::LeftButton, {}, rect.center());
}

// "of N | target text" as the instance panel shows it.
std::string Panel(TSpellerConfirmDialog& aDialog) {
  IdlePass();
  return Text(aDialog.SegmentPanel->SegmentCountLabel->text()) + " | " +
         Text(aDialog.SegmentPanel->TargetSegmentEdit->toPlainText());
}

// Types into the instance box as a user does: its text selected, then key by key.
void TypeInstance(TSpellerConfirmDialog& aDialog, const QString& aText) {
  QSpinBox* box = aDialog.SegmentPanel->CurrentSegmentEdit;
  QTest::mouseClick(box, Qt::LeftButton);
  box->selectAll();
  for (QChar c : aText)
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Saves a picture of the widget when VETTRA_SCREENSHOT_DIR names a folder.
void Screenshot(QWidget* aWidget, const char* aName) {
  if (const char* dir = std::getenv("VETTRA_SCREENSHOT_DIR"))
    aWidget->grab().save(QString("%1/%2.png").arg(dir, aName));
}

class ReviewWindowFaultsTest : public ReviewWindowTest {
 protected:
  void Open(TMode aMode, std::initializer_list<const char*> aTargets) {
    segments.clear();
    confirmed.Clear();
    discarded.Clear();
    options.WorkingMode = aMode;
    Segments(aTargets);
  }
};

// Counts the paint events that reach the widgets of one window.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* aWindow) : FWindow(aWindow) { qApp->installEventFilter(this); }
  ~PaintCounter() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    auto* widget = qobject_cast<QWidget*>(aObject);
    if (aEvent->type() == QEvent::Paint && widget != nullptr && widget->window() == FWindow) {
      ++paints;
      painted.insert(Text(widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                         : widget->objectName()));
    }
    return false;
  }
  int paints = 0;
  std::set<std::string> painted;

 private:
  QWidget* FWindow;
};

// A window left alone does nothing: its idle update finds nothing changed and repaints nothing,
// instead of keeping a processor busy for as long as the review stays open.
TEST_F(ReviewWindowFaultsTest, AnIdleWindowPaintsNothing) {
  struct Row {
    const char* name;
    std::initializer_list<const char*> targets;
    bool rightFocused;
  };
  const Row rows[] = {
      {"a word focused on the left", {"alpha beta"}, false},
      {"an entry focused on the right", {"alpha beta"}, true},
      {"no words at all", {""}, false},
  };
  for (TMode mode : kModes) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(ModeName(mode)) + ", " + row.name);
      Open(mode, row.targets);
      Execute([&row](TSpellerConfirmDialog& dialog) {
        if (row.rightFocused) {
          ClickWord(dialog.WordListView, "alpha");
          QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
          ClickWord(dialog.ExcludedListBox, "alpha");
        }
        for (int i = 0; i < 5; ++i) IdlePass();
        PaintCounter counter(&dialog);
        QTest::qWait(300);
        std::string names;
        for (const std::string& name : counter.painted) names += name + " ";
        EXPECT_EQ(counter.paints, 0) << names;
        dialog.done(2);
      });
    }
  }
}

// With the right-hand list focused, its current entry follows its selection after a re-check
// and after a move into it, so the panel shows that entry's instance at once.
TEST_F(ReviewWindowFaultsTest, TheRightHandListsInstanceIsShownAfterF5AndAfterAMove) {
  for (TMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    Open(mode, {"alpha beta", "beta gamma"});
    Execute([](TSpellerConfirmDialog& dialog) {
      ClickWord(dialog.WordListView, "alpha");
      QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
      ClickWord(dialog.ExcludedListBox, "alpha");
      ASSERT_EQ(Panel(dialog), "of 1 | alpha beta");
      QTest::keyClick(dialog.ExcludedListBox, Qt::Key_F5);
      EXPECT_TRUE(dialog.ExcludedListBox->hasFocus());
      EXPECT_EQ(Panel(dialog), "of 1 | alpha beta");

      // A word moved in from the word list with the right-hand list focused.
      ClickWord(dialog.WordListView, "beta");
      ClickWord(dialog.ExcludedListBox, "alpha");
      QTest::keyClick(dialog.ExcludedListBox, Qt::Key_Right, Qt::ControlModifier);
      ASSERT_EQ(ReviewWindowTest::Rows(dialog.ExcludedListBox), "alpha beta");
      EXPECT_TRUE(dialog.ExcludedListBox->hasFocus());
      EXPECT_EQ(Panel(dialog), "of 2 | alpha beta");
      QTest::keyClick(dialog.ExcludedListBox, Qt::Key_Up, Qt::ControlModifier);  // next instance
      EXPECT_EQ(Panel(dialog), "of 2 | beta gamma");
      dialog.done(1);
    });
  }
}

// Enter in the instance box shows the typed instance and leaves the window open; a minus
// reads as the first instance.
TEST_F(ReviewWindowFaultsTest, EnterInTheInstanceBoxAppliesTheNumber) {
  for (TMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    Open(mode, {"word one", "word two", "word three"});
    const int result = Execute([](TSpellerConfirmDialog& dialog) {
      ClickWord(dialog.WordListView, "word");
      ASSERT_EQ(Panel(dialog), "of 3 | word one");
      TypeInstance(dialog, "3");
      QTest::keyClick(dialog.SegmentPanel->CurrentSegmentEdit, Qt::Key_Return);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(Panel(dialog), "of 3 | word three");
      TypeInstance(dialog, "-5");
      QTest::keyClick(dialog.SegmentPanel->CurrentSegmentEdit, Qt::Key_Enter);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(dialog.SegmentPanel->CurrentSegmentEdit->value(), 1);
      EXPECT_EQ(Panel(dialog), "of 3 | word one");
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);
  }
}

// Cancel, Escape and the close box ask before the moves of the review are thrown away, and
// close at once when nothing was moved.
TEST_F(ReviewWindowFaultsTest, LeavingAfterMovesAsksFirst) {
  struct Way {
    const char* name;
    void (*leave)(TSpellerConfirmDialog&);
  };
  const Way ways[] = {
      {"Cancel",
       [](TSpellerConfirmDialog& d) { QTest::mouseClick(d.CancelButton, Qt::LeftButton); }},
      {"Escape", [](TSpellerConfirmDialog& d) { QTest::keyClick(d.WordListView, Qt::Key_Escape); }},
      {"close box", [](TSpellerConfirmDialog& d) { d.close(); }},
  };
  for (TMode mode : kModes) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(ModeName(mode)) + ", " + way.name);
      // Nothing moved: no question.
      Open(mode, {"alpha beta"});
      platform::ScopedRecordingMessageBoxes boxes;
      EXPECT_EQ(Execute([&way](TSpellerConfirmDialog& dialog) { way.leave(dialog); }), 2);
      EXPECT_TRUE(boxes.shown.empty());

      Open(mode, {"alpha beta"});
      const int result = Execute([&way, &boxes](TSpellerConfirmDialog& dialog) {
        ClickWord(dialog.WordListView, "alpha");
        QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
        boxes.answer = MessageResult::No;
        way.leave(dialog);
        EXPECT_TRUE(dialog.isVisible()) << "No keeps the review";
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Question);
        EXPECT_EQ(boxes.shown[0].buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(platform::Utf16ToUtf8(boxes.shown[0].text),
                  "Discard the decisions of this review?");
        boxes.answer = MessageResult::Yes;
        way.leave(dialog);
      });
      EXPECT_EQ(result, 2);
      EXPECT_EQ(boxes.shown.size(), 2u);
      EXPECT_EQ(confirmed.Count() + discarded.Count(), 0);
    }
  }
}

// The sorted column's tint marks the order the rows are in: after Change Working Mode the
// former right-hand words stand in word order, and the Word column is marked.
TEST_F(ReviewWindowFaultsTest, AfterAModeChangeTheSortMarkFollowsTheOrder) {
  for (TMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    Open(mode, {"delta gamma gamma beta beta beta alpha"});
    Execute([](TSpellerConfirmDialog& dialog) {
      platform::ScopedRecordingMessageBoxes boxes;
      TWordListView* view = dialog.WordListView;
      view->selectAll();
      QTest::mouseClick(dialog.DiscardButton, Qt::LeftButton);
      QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier);
      ASSERT_EQ(ReviewWindowTest::Rows(view), "alpha beta delta gamma");
      // Row 2 is neither selected nor focused: its cells show the column tints.
      IdlePass();
      const QImage picture = view->viewport()->grab().toImage();
      const QRect word = view->visualRect(view->model()->index(2, wcWord));
      const QRect count = view->visualRect(view->model()->index(2, wcInstances));
      const QColor sorted = view->palette().color(QPalette::Active, QPalette::ToolTipBase);
      const qreal scale = picture.devicePixelRatio();
      auto pixel = [&](const QRect& aCell) {
        return picture.pixelColor(static_cast<int>((aCell.right() - 3) * scale),
                                  static_cast<int>((aCell.top() + 2) * scale));
      };
      EXPECT_EQ(pixel(word), sorted);
      EXPECT_NE(pixel(count), sorted);
      dialog.done(1);
    });
  }
}

// Beside the instance number: the file, line and entry the host told for the instance's
// segment; and a long target is scrolled so that its marked word is in view.
TEST_F(ReviewWindowFaultsTest, TheInstanceShowsWhereItStandsAndItsWordInView) {
  std::u16string longTarget;
  for (int i = 0; i < 80; ++i) longTarget += u"ред \n ";
  longTarget += u"грешкка";
  const TSegmentPlace places[] = {{u"po/bg.po", 120, u"menu | Quit"}, {u"help.xlf", 7, u""}};
  for (TMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    Open(mode, {});
    segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", u"грешкка едно"));
    segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", longTarget));
    for (std::size_t i = 0; i < segments.size(); ++i) segments[i]->SetPlace(&places[i]);
    Execute([](TSpellerConfirmDialog& dialog) {
      ClickWord(dialog.WordListView, "грешкка");
      IdlePass();
      TInstancePanel& panel = *dialog.SegmentPanel;
      EXPECT_EQ(Text(panel.PlaceLabel->toolTip()), "po/bg.po:120  \u00B7  menu | Quit");
      EXPECT_EQ(Text(panel.PlaceLabel->text()), "po/bg.po:120  \u00B7  menu | Quit");
      TypeInstance(dialog, "2");
      QTest::keyClick(panel.CurrentSegmentEdit, Qt::Key_Return);
      IdlePass();
      EXPECT_EQ(Text(panel.PlaceLabel->text()), "help.xlf:7");
      QTextEdit* target = panel.TargetSegmentEdit;
      EXPECT_GT(target->verticalScrollBar()->value(), 0);
      QTextCursor word(target->document());
      word.setPosition(target->toPlainText().indexOf("грешкка"));
      EXPECT_TRUE(target->viewport()->rect().contains(target->cursorRect(word).center()));
      Screenshot(&dialog, "instance_place_and_word_in_view");
      dialog.done(1);
    });
  }
}

// Latin letters in a Cyrillic word are marked in the Word column and in the instance's target,
// and typing the word's Cyrillic beginning finds it.
TEST_F(ReviewWindowFaultsTest, LatinLettersInCyrillicWordsAreMarkedAndFoundByTyping) {
  for (TMode mode : kModes) {
    SCOPED_TRACE(ModeName(mode));
    Open(mode, {"Това е голямa къща", "EET", "Eдиница"});
    Execute([mode](TSpellerConfirmDialog& dialog) {
      TWordListView* view = dialog.WordListView;
      // Typed letters find words while the list is sorted by word.
      QHeaderView* header = view->header();
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(wcWord) + 10, header->height() / 2));
      ClickWord(view, "EET");
      for (QChar c : QString::fromUtf8("Един"))  // all Cyrillic
        QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString(c), Qt::NoModifier);
      const QModelIndex found = view->currentIndex();
      ASSERT_TRUE(found.isValid());
      EXPECT_EQ(Text(found.data().toString()), "Eдиница");
      ClickWord(view, "голямa");
      IdlePass();
      // In the target, the Latin letter of the marked word is underlined in the link colour.
      const QColor link = dialog.SegmentPanel->TargetSegmentEdit->palette().color(QPalette::Link);
      QTextCursor at(dialog.SegmentPanel->TargetSegmentEdit->document());
      const int latin = dialog.SegmentPanel->TargetSegmentEdit->toPlainText().indexOf(u'a');
      ASSERT_GT(latin, 0);
      at.setPosition(latin + 1);
      EXPECT_TRUE(at.charFormat().fontUnderline());
      EXPECT_EQ(at.charFormat().foreground().color(), link);
      at.setPosition(latin);
      EXPECT_FALSE(at.charFormat().fontUnderline());
      // In the Word column of a row that is not selected, the underline is drawn in that colour.
      const int row = RowOf(view, "голямa");
      ClickWord(view, "EET");
      IdlePass();
      const QImage picture = view->viewport()->grab().toImage();
      const QRect cell = view->visualRect(view->model()->index(row, wcWord));
      const qreal scale = picture.devicePixelRatio();
      int linkPixels = 0;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          if (picture.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale)) == link)
            ++linkPixels;
      EXPECT_GT(linkPixels, 0);
      ClickWord(view, "голямa");
      IdlePass();
      Screenshot(&dialog, mode == TSpellerConfirmDialog::wmDiscard ? "mixed_scripts_false_alarms"
                                                                   : "mixed_scripts_real");
      dialog.done(1);
    });
  }
}

TEST_F(ReviewWindowFaultsTest, ExportCaptionsSayWhatIsOpenedAndKeepTheirShortcuts) {
  Open(TSpellerConfirmDialog::wmDiscard, {"alpha"});
  Execute([](TSpellerConfirmDialog& dialog) {
    EXPECT_EQ(Text(dialog.ActionDiscardOpenMSWord->text()), "Open as Word Document");
    EXPECT_EQ(Text(dialog.ActionDiscardOpenMSExcel->text()), "Open as Excel Workbook");
    EXPECT_EQ(Text(dialog.ActionAcceptOpenMSWord->text()), "Open as Word Document");
    EXPECT_EQ(Text(dialog.ActionAcceptOpenMSExcel->text()), "Open as Excel Workbook");
    dialog.WordListView->setFocus();
    EXPECT_EQ(dialog.ActionDiscardOpenMSWord->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(dialog.ActionDiscardOpenMSExcel->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    dialog.done(1);
  });
}

}  // namespace
}  // namespace vettra
