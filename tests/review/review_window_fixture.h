#pragma once

// The review window under test: Execute with a fake speller, the modal window driven from a
// timer once it is up, and the helpers that read and click its lists.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/text.h"
#include "review/progress_dialog.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_view.h"
#include "tests/review/fake_speller.h"

namespace vettra::testing {

inline std::string Text(const QString& aText) {
  return aText.toStdString();
}

// One pass of the event loop that waits, so the window's idle update runs as it does between
// the user's keys and clicks.
inline void IdlePass() {
  QEventLoop loop;
  QTimer::singleShot(1, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts windows of type Window that were shown (review windows unless told).
template <typename Window = TSpellerConfirmDialog>
class ShowWatcher : public QObject {
 public:
  ShowWatcher() { qApp->installEventFilter(this); }
  ~ShowWatcher() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Show && dynamic_cast<Window*>(aObject)) ++shows;
    return false;
  }
  int shows = 0;
};

class ReviewWindowTest : public ::testing::Test {
 protected:
  ~ReviewWindowTest() override { TProgressDialog::FreeGlobal(); }

  void Segments(std::initializer_list<const char*> targets) {
    for (const char* target : targets) Segment("", target);
  }
  void Segment(const char* aSource, const char* aTarget) {
    segments.push_back(std::make_unique<TSegmentData>(nullptr, platform::Utf8ToUtf16(aSource),
                                                      platform::Utf8ToUtf16(aTarget)));
  }
  // Runs Execute; aDrive works the modal window once it is up (a check that lets events through
  // must not meet the drive first). A watchdog cancels a window left open, so a failing drive
  // ends the test instead of hanging it.
  int Execute(std::function<void(TSpellerConfirmDialog&)> aDrive) {
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, aDrive] {
      auto* dialog = dynamic_cast<TSpellerConfirmDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      poll.stop();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
      // With no window manager on an X server nothing activates the window, and its shortcuts
      // only work in the active window.
      dialog->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      QTimer::singleShot(10000, dialog, [dialog] { dialog->done(2); });
      // Both lists' models keep Qt's model rules through everything the drive does.
      QAbstractItemModelTester left(dialog->WordListView->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
      QAbstractItemModelTester right(dialog->ExcludedListBox->model(),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
      aDrive(*dialog);
    });
    poll.start();
    closedLayout.reset();
    return TSpellerConfirmDialog::Execute(nullptr, options, segments, confirmed, discarded, speller,
                                          nullptr, layout, &closedLayout);
  }
  static std::string Contents(const TUnknownWordList& list) {
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) {
      TUnknownWord* w = list.GetUnknownWord(i);
      out += (out.empty() ? "" : " ") + platform::Utf16ToUtf8(w->Text()) + ":" +
             std::to_string(w->Data().size());
    }
    return out;
  }
  static std::string Rows(QAbstractItemView* view) {
    std::string out;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      out += (out.empty() ? "" : " ") + Text(view->model()->index(row, 0).data().toString());
    }
    return out;
  }
  static void ClickRow(QAbstractItemView* view, int row) {
    QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  }

  TSpellerConfirmDialog::TOptions options;
  TSegmentDataList segments;
  TUnknownWordList confirmed;
  TUnknownWordList discarded;
  std::shared_ptr<TFakeSpeller> speller = std::make_shared<TFakeSpeller>();
  // The layout the window opens with, and the one it closed with once it was shown.
  TWindowLayout layout;
  std::optional<TWindowLayout> closedLayout;
};

}  // namespace vettra::testing
