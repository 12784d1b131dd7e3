// The review window's size and splitter kept from one review to the next: resized and dragged by
// the user, closed with OK, Cancel or Escape, opened again; a kept size that no longer fits the
// screen, and damaged values.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>

#include <optional>
#include <string>

#include "review/instance_panel.h"
#include "review/speller_confirm_dialog.h"
#include "tests/review/review_window_fixture.h"
#include "tests/support/qt_drag.h"

namespace vettra {
namespace {

using testing::IdlePass;
using testing::ReviewWindowTest;

// Checks that the size, splitter position and maximized state of one review window carry over to
// the next. Each test puts a kept layout in the fixture's layout, lets Execute open the window and
// drive it, and compares closedLayout with the expected four values. To play a second review, a
// test copies closedLayout back into layout and calls Execute again. Default sizes are measured
// from a window opened with nothing kept, so the expectations are offsets from that measurement.
class ReviewWindowLayoutTest : public ReviewWindowTest {
 protected:
  // What a window opens with when nothing is kept.
  struct TOpened {
    QSize size;
    int panel = 0;
  };
  // Opens with whatever layout currently holds, so it gives the defaults only when called before a
  // test fills layout. The sizes are read inside the drive, after an idle pass and before the
  // click that closes the window.
  TOpened OpenAndClose() {
    TOpened opened;
    Execute([&opened](TSpellerConfirmDialog& dialog) {
      IdlePass();
      opened = {dialog.size(), dialog.SegmentPanel->height()};
      QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
    });
    return opened;
  }
};

// Drags the splitter between the lists and the instance panel by aDistance pixels (down when
// positive).
void DragSplitter(TSpellerConfirmDialog& aDialog, int aDistance) {
  // QSplitter's handle 0 is always hidden; handle 1 is the one between the first and second panes.
  testing::DragWithMouse(aDialog.MainSplitter->handle(1), {0, aDistance});
  IdlePass();
}

QRect Available(const QWidget& aWindow) {
  return aWindow.screen()->availableGeometry();
}

TEST_F(ReviewWindowLayoutTest, SizeAndSplitterComeBackAfterOkCancelOrEscapeInBothModes) {
  Segments({"alpha beta", "gamma"});
  const TOpened byDefault = OpenAndClose();
  struct Way {
    const char* name;
    int result;
    std::function<void(TSpellerConfirmDialog&)> close;
  };
  const Way ways[] = {
      {"OK", 1, [](TSpellerConfirmDialog& d) { QTest::mouseClick(d.CloseButton, Qt::LeftButton); }},
      {"Cancel", 2,
       [](TSpellerConfirmDialog& d) { QTest::mouseClick(d.CancelButton, Qt::LeftButton); }},
      {"Escape", 2,
       [](TSpellerConfirmDialog& d) { QTest::keyClick(d.WordListView, Qt::Key_Escape); }},
  };
  for (const auto mode : {TSpellerConfirmDialog::wmDiscard, TSpellerConfirmDialog::wmAccept}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(mode == TSpellerConfirmDialog::wmDiscard ? "False Alarms, "
                                                                        : "Real Misspellings, ") +
                   way.name);
      // Without clearing layout here, each case after the first would open at the 700 × 500 kept
      // by the one before.
      options.WorkingMode = mode;
      layout = {};
      const QSize resized(600, 420);
      // If the default were already 600 × 420, a size that was lost could not be told from one
      // that was kept.
      ASSERT_NE(resized, byDefault.size);
      EXPECT_EQ(Execute([&](TSpellerConfirmDialog& dialog) {
                  dialog.resize(resized);
                  IdlePass();
                  DragSplitter(dialog, -60);
                  // The panel lies below the handle, so dragging up by 60 makes it 60 taller. A
                  // failed ASSERT leaves only this lambda, with the window still open; the
                  // watchdog in Execute then closes it with result 2.
                  ASSERT_EQ(dialog.SegmentPanel->height(), byDefault.panel + 60);
                  way.close(dialog);
                }),
                way.result);
      ASSERT_TRUE(closedLayout.has_value());
      EXPECT_EQ(*closedLayout, (TWindowLayout{600, 420, byDefault.panel + 60, false}));

      // The next review opens as this one closed; a drag down and a larger window are kept too.
      layout = *closedLayout;
      const QSize larger(700, 500);
      EXPECT_EQ(Execute([&](TSpellerConfirmDialog& dialog) {
                  IdlePass();
                  EXPECT_EQ(dialog.size(), resized);
                  EXPECT_EQ(dialog.SegmentPanel->height(), byDefault.panel + 60);
                  EXPECT_TRUE(Available(dialog).contains(dialog.frameGeometry()));
                  dialog.resize(larger);
                  IdlePass();
                  EXPECT_EQ(dialog.SegmentPanel->height(), byDefault.panel + 60)
                      << "a larger window gives the lists the room";
                  DragSplitter(dialog, 25);
                  way.close(dialog);
                }),
                way.result);
      ASSERT_TRUE(closedLayout.has_value());
      // The panel came back 60 above the default and the drag down took 25 off: 60 - 25 = 35.
      EXPECT_EQ(*closedLayout, (TWindowLayout{700, 500, byDefault.panel + 35, false}));
    }
  }
}

TEST_F(ReviewWindowLayoutTest, AKeptSizeFitsTheScreenAndDamagedValuesOpenAtTheDefault) {
  Segments({"alpha beta"});
  const TOpened byDefault = OpenAndClose();
  const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
  struct Row {
    const char* name;
    TWindowLayout kept;
    QSize size;  // 0 × 0: the default; -1 × -1: as large as fits
    int panel;   // 0: the default
  };
  // Size and panel are judged apart, but width and height stand or fall together: {640, 0, 200}
  // opens at the default size with a 200 panel, and a width of 539 also discards the usable height
  // of 400. A panel of 5000 is cut to what fits, while one of 40000 is dropped for the default.
  const Row rows[] = {
      {"kept", {640, 400, 200, false}, {640, 400}, 200},
      {"a smaller screen than the one it was kept on",
       {available.width() + 300, available.height() + 200, 150, false},
       {-1, -1},
       150},
      {"a panel taller than the window leaves the lists their least",
       {600, 420, 5000, false},
       {600, 420},
       -120},
      {"nothing kept (an older record)", {0, 0, 0, false}, {0, 0}, 0},
      {"negative", {-640, -400, -200, false}, {0, 0}, 0},
      {"below the least the window can be", {539, 400, 119, false}, {0, 0}, 0},
      {"one side damaged", {640, 0, 200, false}, {0, 0}, 200},
      {"larger than any window", {40000, 400, 40000, false}, {0, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    layout = row.kept;
    Execute([&](TSpellerConfirmDialog& dialog) {
      IdlePass();
      // These are lower bounds with some slack for the frame; the check of frameGeometry below is
      // what stops the window from being too large.
      if (row.size == QSize(-1, -1)) {
        // As large as the screen holds with the window's frame.
        EXPECT_GE(dialog.width(), available.width() - 40);
        EXPECT_GE(dialog.height(), available.height() - 60);
      } else {
        EXPECT_EQ(dialog.size(), row.size.width() == 0 ? byDefault.size : row.size);
      }
      // The height the two panes share. A row's panel of -120 means room - 120, which leaves the
      // lists exactly 120.
      const int room = dialog.MainSplitter->height() - dialog.MainSplitter->handleWidth();
      const int panel = row.panel == 0  ? byDefault.panel
                        : row.panel < 0 ? room + row.panel
                                        : row.panel;
      EXPECT_EQ(dialog.SegmentPanel->height(), panel);
      EXPECT_GE(dialog.WordListPanel->height(), 120);
      EXPECT_TRUE(Available(dialog).contains(dialog.frameGeometry()))
          << "opened on the screen, at " << dialog.frameGeometry().x() << ","
          << dialog.frameGeometry().y();
      QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    });
  }
}

TEST_F(ReviewWindowLayoutTest, AMaximizedWindowKeepsTheSizeToComeBackTo) {
  Segments({"alpha beta"});
  layout = {640, 400, 180, true};
  Execute([](TSpellerConfirmDialog& dialog) {
    IdlePass();
    EXPECT_TRUE(dialog.isMaximized());
    // While the window is maximized, size() gives the maximized size; normalGeometry() holds the
    // one it returns to.
    EXPECT_EQ(dialog.normalGeometry().size(), QSize(640, 400));
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  ASSERT_TRUE(closedLayout.has_value());
  // Closed while maximized, the window reports its normal 640 × 400 and the panel's 180, not the
  // heights on screen.
  EXPECT_EQ(*closedLayout, (TWindowLayout{640, 400, 180, true}));

  layout = *closedLayout;
  Execute([](TSpellerConfirmDialog& dialog) {
    IdlePass();
    dialog.showNormal();
    IdlePass();
    EXPECT_EQ(dialog.size(), QSize(640, 400));
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  ASSERT_TRUE(closedLayout.has_value());
  // Only the maximized flag differs from the layout it opened with.
  EXPECT_EQ(*closedLayout, (TWindowLayout{640, 400, 180, false}));
}

}  // namespace
}  // namespace vettra
