// The review window's word list: rows, header sorts, samples, typed search and the suggestion
// tip, on the offscreen platform with real clicks and keys (the sample and tip texts alone:
// word_list_sample_text_test.cpp).

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "tests/review/review_list_fixture.h"

namespace vettra {
namespace {

using testing::ReviewListTest;

TEST_F(ReviewListTest, RowsComeFromTheModelWithAFallbackBeyondTheList) {
  OpenTargets({"beta alpha beta"});
  const TWordListItemModel& model = *View()->ItemModel();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(Utf8(model.WordListViewData(0).Caption), "beta");
  EXPECT_EQ(Utf8(model.WordListViewData(0).Count), "2");
  const TWordListItemModel::TRowContents beyond = model.WordListViewData(2);
  EXPECT_EQ(Utf8(beyond.Caption), "???");
  EXPECT_EQ(Utf8(beyond.Count), "0");
  EXPECT_EQ(beyond.Word, nullptr);
  EXPECT_EQ(Utf8(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString()), "Instances");
  EXPECT_EQ(View()->header()->sectionSize(0), 100);
  EXPECT_EQ(View()->header()->sectionSize(1), 68);
  EXPECT_EQ(View()->header()->sectionPosition(2) + View()->header()->sectionSize(2),
            View()->viewport()->width());
  // A width the user chose survives the resets of bulk changes.
  View()->header()->resizeSection(0, 150);
  {
    TSpellerConfirmModel::TListsUpdate update(dialog->Model());
    dialog->Model().SortUnknownWords();
  }
  EXPECT_EQ(View()->header()->sectionSize(0), 150);
  EXPECT_EQ(View()->header()->sectionSize(1), 68);
}

TEST_F(ReviewListTest, WordHeaderSortsUpThenDownAndSampleHeaderKeepsOrderAndSelection) {
  OpenTargets({"бета алфа гама алфа Жар делта"});
  auto words = [this] {
    std::string out;
    for (int row = 0; row < View()->model()->rowCount(); ++row) {
      out += (row ? " " : "") + Utf8(View()->model()->index(row, 0).data().toString());
    }
    return out;
  };
  // Opened by count, most first.
  EXPECT_EQ(Left().rfind("[алфа]*", 0), 0u) << Left();
  ClickRow(View(), 2);
  const std::string third = Utf8(View()->model()->index(2, 0).data().toString());
  ClickRow(View(), 0, Qt::ControlModifier);

  ClickHeader(0);
  EXPECT_EQ(dialog->Model().SortCol(), Model::LsWord);
  EXPECT_FALSE(dialog->Model().SortDesc());
  EXPECT_EQ(words(), "алфа бета гама делта Жар");
  // The selection and the focus follow their words.
  const std::string ascending = Left();
  EXPECT_NE(ascending.find("[алфа]*"), std::string::npos) << ascending;
  EXPECT_NE(ascending.find("[" + third + "]"), std::string::npos) << ascending;

  ClickHeader(0);
  EXPECT_TRUE(dialog->Model().SortDesc());
  EXPECT_EQ(words(), "Жар делта гама бета алфа");
  const std::string descending = Left();
  EXPECT_NE(descending.find("[алфа]*"), std::string::npos) << descending;

  ClickHeader(2);
  EXPECT_EQ(Left(), descending);
  EXPECT_EQ(dialog->Model().SortCol(), Model::LsWord);
  EXPECT_TRUE(dialog->Model().SortDesc());

  ClickHeader(1);  // another column: ascending by count
  EXPECT_EQ(dialog->Model().SortCol(), Model::LsCount);
  EXPECT_FALSE(dialog->Model().SortDesc());
  EXPECT_EQ(Utf8(View()->model()->index(4, 0).data().toString()), "алфа");
}

TEST_F(ReviewListTest, TypedSearchFindsByCountOrByWord) {
  // Counts: x 13, y 3, z 30, w 1.
  std::string x, z;
  for (int i = 0; i < 13; ++i) x += " xa";
  for (int i = 0; i < 30; ++i) z += " zed";
  const std::string targets = x + " ya ya ya" + z + " word";
  OpenTargets({targets.c_str()});
  View()->setFocus();
  struct Row {
    const char* name;
    Model::TSortColumn column;
    const char* typed;
    const char* found;
  };
  const Row rows[] = {
      {"count 3 is not 13 or 30", Model::LsCount, "3", "ya"},
      {"count 30", Model::LsCount, "30", "zed"},
      {"count 1", Model::LsCount, "1", "word"},
      {"word start", Model::LsWord, "ze", "zed"},
      {"ASCII letters without case", Model::LsWord, "WO", "word"},
  };
  for (const Row& row : rows) {
    dialog->Model().SetSort(row.column, row.column == Model::LsCount);
    {
      TSpellerConfirmModel::TListsUpdate update(dialog->Model());
      dialog->Model().SortUnknownWords();
    }
    QTest::qWait(QApplication::keyboardInputInterval() + 20);  // a new search
    QTest::keyClicks(View(), row.typed);
    const QModelIndex current = View()->currentIndex();
    ASSERT_TRUE(current.isValid()) << row.name;
    EXPECT_EQ(Utf8(current.siblingAtColumn(0).data().toString()), row.found) << row.name;
    EXPECT_TRUE(View()->selectionModel()->isRowSelected(current.row(), QModelIndex())) << row.name;
  }
  EXPECT_EQ(View()->WordListViewDataFind(u"99"), -1);
}

TEST_F(ReviewListTest, TypedSearchMatchesCyrillicExactlyAndFindsTheLastRow) {
  OpenTargets({"Дом дом бор ябълка"});
  dialog->Model().SetSort(Model::LsWord, false);
  {
    TSpellerConfirmModel::TListsUpdate update(dialog->Model());
    dialog->Model().SortUnknownWords();
  }
  const int last = View()->model()->rowCount() - 1;
  EXPECT_EQ(View()->WordListViewDataFind(u"ябъ"), last);
  EXPECT_EQ(View()->WordListViewDataFind(u"ЯБЪ"), -1);  // only ASCII letters ignore case
  View()->setFocus();
  // Key by key, as a Bulgarian keyboard sends them (QTest only types ASCII).
  for (QChar c : QString::fromUtf8("ябъ")) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(View(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(View(), &release);
  }
  EXPECT_EQ(View()->currentIndex().row(), last);
}

// Suggestions that wait for the test to let them go, on the worker's thread.
class TGate {
 public:
  void Open() {
    std::lock_guard lock(FMutex);
    FOpen = true;
    FWake.notify_all();
  }
  void Wait() {
    std::unique_lock lock(FMutex);
    FWake.wait(lock, [this] { return FOpen; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FOpen = false;
};

// Where the pointer last moved over a widget, as the widget saw it.
class MotionWatcher : public QObject {
 public:
  explicit MotionWatcher(QWidget* aWidget) : FWidget(aWidget) { aWidget->installEventFilter(this); }
  ~MotionWatcher() override { FWidget->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::MouseMove)
      last = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
    return false;
  }
  QPoint last{-1, -1};

 private:
  QWidget* FWidget;
};

class TipTest : public ReviewListTest {
 protected:
  void SetUp() override {
    speller->suggest = [this](const std::u16string& aWord, TStringArray& aOut) {
      ++asked;
      if (slow) gate.Wait();
      aOut = {aWord + u"а", u"две думи", aWord + u"и"};
      return static_cast<int32_t>(aOut.size());
    };
  }
  void TearDown() override {
    gate.Open();
    QToolTip::hideText();
  }
  // The middle of the underlined word of a row, as last painted.
  QPoint WordPoint(int aRow) {
    Paint();
    for (const TWordListView::THotRect& hot : View()->HotRects()) {
      if (hot.Index == aRow && hot.Right > hot.Left) {
        return QPoint((hot.Left + hot.Right) / 2, (hot.Top + hot.Bottom) / 2);
      }
    }
    ADD_FAILURE() << "row " << aRow << " has no underlined word";
    return {};
  }
  // Moves the pointer over the list as the user does. On an X server the motion comes back from
  // the server after the call has returned: the list is given the time to see it.
  void MovePointer(const QPoint& aPoint) {
    MotionWatcher watcher(View()->viewport());
    QTest::mouseMove(View()->viewport(), aPoint);
    if (!View()->viewport()->rect().contains(aPoint)) return;
    for (int i = 0; i < 200 && watcher.last != aPoint; ++i) QTest::qWait(5);
    EXPECT_EQ(watcher.last, aPoint) << "the list never saw the pointer there";
  }
  // The toolkit asks for the tip at a point.
  void AskTip(const QPoint& aPoint) {
    QHelpEvent event(QEvent::ToolTip, aPoint, View()->viewport()->mapToGlobal(aPoint));
    QApplication::sendEvent(View()->viewport(), &event);
  }
  bool WaitForStatus(int32_t aStatus) {
    for (int i = 0; i < 200 && View()->TipStatus() != aStatus; ++i) QTest::qWait(5);
    return View()->TipStatus() == aStatus;
  }

  std::atomic<int> asked{0};
  bool slow = false;
  TGate gate;
  uint32_t now = 100000;
};

TEST_F(TipTest, ShowsTheSuggestionsWhenTheyArriveWhileTheWindowGoesOnAnswering) {
  slow = true;
  OpenTargets({"котак спи", "котак"});
  View()->SetClock([this] { return now; });
  const QPoint word = WordPoint(0);
  MovePointer(word);
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsOverWord);
  AskTip(word);
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsBuilding);
  EXPECT_EQ(platform::Utf16ToUtf8(View()->TipCaption()), "котак");

  // The suggestion is under way; the window's events are still handled: timers fire, and a
  // click selects another row.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(1);
  QTest::qWait(100);
  EXPECT_GE(ticks, 5);
  ClickRow(View(), 1);
  EXPECT_EQ(View()->currentIndex().row(), 1);
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsBuilding);
  EXPECT_FALSE(QToolTip::isVisible());

  gate.Open();
  ASSERT_TRUE(WaitForStatus(TWordListView::tsShown));
  EXPECT_EQ(platform::Utf16ToUtf8(View()->TipContent()),
            "Suggestions for \"котак\":\r\nкотака\r\nкотаки");
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_NE(Utf8(QToolTip::text()).find("котаки"), std::string::npos);
}

TEST_F(TipTest, ATipWhoseWordChangedMeanwhileIsNotShown) {
  slow = true;
  OpenTargets({"първо второ", "първо"});
  View()->SetClock([this] { return now; });
  const QPoint first = WordPoint(0);
  const QPoint second = WordPoint(1);
  MovePointer(first);
  AskTip(first);
  ASSERT_EQ(View()->TipStatus(), TWordListView::tsBuilding);
  // The pointer goes to the other row's word before the answer is there.
  MovePointer(second);
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsOverWord);
  gate.Open();
  for (int i = 0; i < 40 && asked < 1; ++i) QTest::qWait(5);
  QTest::qWait(50);
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsOverWord);
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_TRUE(View()->TipContent().empty());

  AskTip(second);
  ASSERT_TRUE(WaitForStatus(TWordListView::tsShown));
  EXPECT_EQ(platform::Utf16ToUtf8(View()->TipCaption()), "второ");
  EXPECT_EQ(platform::Utf16ToUtf8(View()->TipContent()).rfind("Suggestions for \"второ\"", 0), 0u);
}

TEST_F(TipTest, StatesFollowThePointerTheRowAndTheThreeSecondRule) {
  OpenTargets({"първо второ", "първо"});
  View()->SetClock([this] { return now; });
  const QPoint first = WordPoint(0);
  const QPoint second = WordPoint(1);

  // Not over an underlined word: no tip.
  MovePointer(first + QPoint(0, 1000));
  MovePointer(QPoint(2, first.y()));
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsNone);
  AskTip(QPoint(2, first.y()));
  EXPECT_EQ(asked, 0);

  MovePointer(first);
  AskTip(first);
  ASSERT_TRUE(WaitForStatus(TWordListView::tsShown));
  // A request for another row's caption ends the tip.
  AskTip(second);
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsNone);

  MovePointer(first + QPoint(1, 0));
  AskTip(first);
  ASSERT_TRUE(WaitForStatus(TWordListView::tsShown));
  now += 2999;
  EXPECT_FALSE(View()->WordListViewInfoTip(0).isEmpty());
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsShown);
  now += 1;
  EXPECT_TRUE(View()->WordListViewInfoTip(0).isEmpty());
  EXPECT_EQ(View()->TipStatus(), TWordListView::tsNone);
  // Until the pointer moves again.
  EXPECT_TRUE(View()->WordListViewInfoTip(0).isEmpty());
  EXPECT_EQ(asked, 2);
}

TEST_F(ReviewListTest, RowsBelowThe128thRecordNoUnderlinedWord) {
  std::string target;
  for (int i = 0; i < 140; ++i) target += " w" + std::to_string(1000 + i);
  OpenTargets({target.c_str()});
  dialog->resize(900, 4000);
  QApplication::processEvents();
  ASSERT_GT(View()->VisibleRowCount(), 128);
  Paint();
  for (const TWordListView::THotRect& hot : View()->HotRects()) EXPECT_LT(hot.Index, 128);
  EXPECT_EQ(View()->HotRects()[127].Index, 127);
}

TEST_F(ReviewListTest, SampleCellUnderlinesTheWordWhereItIsDrawn) {
  OpenTargets({"Котка спи на топло", "котка"});
  ASSERT_EQ(Utf8(View()->model()->index(0, 0).data().toString()), "котка");
  Paint();
  const TWordListView::THotRect& hot = View()->HotRects()[0];
  EXPECT_EQ(hot.Index, 0);
  const QRect cell = View()->visualRect(View()->model()->index(0, 2));
  // Drawn at the cell's left edge plus two pixels, as wide as the capitalised word.
  EXPECT_EQ(hot.Left, cell.left() + 2);
  EXPECT_EQ(hot.Right, hot.Left + View()->fontMetrics().horizontalAdvance("Котка") + 1);
}

}  // namespace
}  // namespace vettra
