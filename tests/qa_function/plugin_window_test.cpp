// The built plug-in with its windows, as an interactive host without an application object of
// its own drives it: the plug-in makes its own QApplication (offscreen without a display), and
// the test plays the user in the progress and review windows through their widgets.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/unknown_word.h"
#include "platform/collation.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "plugin/state_file.h"
#include "plugin/word_file.h"
#include "tests/qa_function/plugin_host.h"
#include "tests/qa_function/result_order.h"
#include "tests/support/qt_drag.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::HostSegment;
using testing::InKeyOrder;
using testing::PluginHost;
using testing::ReadFileBytes;
using testing::ScopedEnv;

const std::vector<HostSegment> kProject = {
    {u"This is the first sentence.", u"Това е първото изречение."},
    {u"The city.", u"Пловдив е град."},
    {u"The capital.", u"Софиа е столица."},
    {u"The protocols work.", u"Протоколите ТЦП и ХТТПП работят."},
    {u"I live there.", u"Живея в Софиа."},
};

QWidget* TopLevel(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == name) return widget;
  return nullptr;
}

// Plays the user: once the review window is up, aUser acts on it. A window that is still open
// after the deadline (a review that should never have opened, an unexpected message box) is
// closed and reported, so that no test waits forever.
class User {
 public:
  explicit User(std::function<void(QWidget*)> aUser) : user_(std::move(aUser)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  int reviewsSeen = 0;
  std::vector<std::string> unexpected;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal->objectName() == "SpellerConfirmDialog" && user_ && modal->isVisible()) {
      ++reviewsSeen;
      auto user = std::move(user_);
      user_ = nullptr;
      user(modal);
      return;
    }
    if (++ticks_ > 250) {
      unexpected.push_back(modal->objectName().toStdString() + ": " +
                           modal->windowTitle().toStdString());
      modal->close();
      ticks_ = 0;
    }
  }
  std::function<void(QWidget*)> user_;
  QTimer timer_;
  int ticks_ = 0;
};

// A state record without the window's layout, which each test's window leaves in it.
std::string WithoutLayout(std::string aRecord) {
  if (aRecord.size() == kStateRecordSize) aRecord.replace(16, 16, 16, '\0');
  return aRecord;
}

void Click(QWidget* window, const char* button) {
  auto* b = window->findChild<QPushButton*>(button);
  ASSERT_NE(b, nullptr) << button;
  b->click();
}

// One run in which `user` plays the review window; the timers exist only while the plug-in's
// application object does, between ProcessBegin and ProcessEnd.
struct RunOutcome {
  std::vector<std::string> results;
  int reviewsSeen = 0;
  std::vector<std::string> unexpected;
};

RunOutcome RunWithUser(const std::vector<HostSegment>& segments,
                       std::function<void(QWidget*)> user) {
  PluginHost& host = PluginHost::Get();
  RunOutcome outcome;
  host.Begin();
  {
    User player(std::move(user));
    host.Segments(segments);
    outcome.results = host.Results();
    outcome.reviewsSeen = player.reviewsSeen;
    outcome.unexpected = player.unexpected;
  }
  host.End();
  return outcome;
}

class PluginWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PluginHost::Get().Loaded()) << PluginHost::Get().Error();
    fs::remove_all(StateFolder());
  }
  static fs::path StateFolder() { return platform::UserCacheDir() / "Vettra"; }
  ScopedEnv interactive{"VETTRA_QA_REVIEW", nullptr};
};

// First, while no application object exists in the process. Offscreen windows only because
// QT_QPA_PLATFORM asks for them; without it and without a display the run goes unattended
// (plugin_display_test).
TEST_F(PluginWindows, PluginMakesItsOwnApplicationOnThePlatformAskedFor) {
  ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr),
      offscreen("QT_QPA_PLATFORM", "offscreen");
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  PluginHost& host = PluginHost::Get();
  host.Begin();
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
  QWidget* progress = TopLevel("ProgressDialog");
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisible()) << "hidden during its first two seconds";
  host.End();
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the plug-in's application lives for the run";
}

TEST_F(PluginWindows, OkAfterMovingWordsReturnsThemAndSaves) {
  // Real Misspellings mode on a first run: the words moved to the right are the misspellings.
  const RunOutcome first = RunWithUser(kProject, [](QWidget* review) {
    // From the plug-in's version block: the windows library reads the plug-in's file.
    EXPECT_EQ(review->windowTitle().toStdString(), "Norlith Vettra Spell Checker (Bulgarian)");
    auto* words = review->findChild<QAbstractItemView*>("WordListView");
    ASSERT_NE(words, nullptr);
    words->selectAll();
    Click(review, "DiscardButton");
    Click(review, "CloseButton");
  });
  EXPECT_EQ(first.reviewsSeen, 1);
  EXPECT_TRUE(first.unexpected.empty()) << first.unexpected.front();
  EXPECT_EQ(first.results, InKeyOrder({{"софиа@3", "софиа@5"}, {"ТЦП@4"}, {"ХТТПП@4"}}));

  EXPECT_EQ(WithoutLayout(ReadFileBytes(StateFilePath(StateFolder()))), MakeStateRecord(1, 0xFC7));
  // The confirmed words as displayed, in the order of their keys.
  std::vector<std::u16string> expected = {u"Софиа", u"ТЦП", u"ХТТПП"};
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return platform::CollateCompare(TUnknownWord::KeyOf(a), TUnknownWord::KeyOf(b)) < 0;
  });
  EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFilePath(StateFolder()))), expected);

  // The next run, with a new application object, starts with them on the right: OK at once
  // confirms them again.
  const RunOutcome second =
      RunWithUser(kProject, [](QWidget* review) { Click(review, "CloseButton"); });
  EXPECT_EQ(second.reviewsSeen, 1);
  EXPECT_EQ(second.results, first.results);
}

// Clicks the row of the word in the review window's word list.
void ClickWord(QWidget* review, const char* word) {
  auto* words = review->findChild<QAbstractItemView*>("WordListView");
  ASSERT_NE(words, nullptr);
  for (int row = 0; row < words->model()->rowCount(); ++row) {
    const QModelIndex index = words->model()->index(row, 0);
    if (index.data().toString().toStdString() != word) continue;
    QTest::mouseClick(words->viewport(), Qt::LeftButton, {}, words->visualRect(index).center());
    return;
  }
  ADD_FAILURE() << "no row " << word;
}

void ClickButton(QWidget* window, const char* button) {
  auto* b = window->findChild<QPushButton*>(button);
  ASSERT_NE(b, nullptr) << button;
  QTest::mouseClick(b, Qt::LeftButton);
}

// A day's work across files: a word decided in file A stays decided after a review of file B,
// which does not hold it, was closed with OK.
TEST_F(PluginWindows, ReviewingAnotherFileKeepsTheDecisionsOfTheFirst) {
  const std::vector<HostSegment> fileB = {{u"The old town.", u"Старият град е хубав."},
                                          {u"A word.", u"Това е думма."}};
  struct Row {
    const char* name;
    uint8_t mode;
    const char* moved;
    std::vector<std::string> resultsOfA;
  };
  const Row rows[] = {
      {"real misspellings", 1, "ТЦП", {"ТЦП@4"}},
      {"false alarms", 0, "Софиа", InKeyOrder({{"ТЦП@4"}, {"ХТТПП@4"}})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove_all(StateFolder());
    fs::create_directories(StateFolder());
    testing::WriteFileBytes(StateFilePath(StateFolder()), MakeStateRecord(row.mode, 0x47));
    const RunOutcome first = RunWithUser(kProject, [&](QWidget* review) {
      ClickWord(review, row.moved);
      ClickButton(review, "DiscardButton");
      ClickButton(review, "CloseButton");
    });
    EXPECT_EQ(first.results, row.resultsOfA);
    const RunOutcome other =
        RunWithUser(fileB, [](QWidget* review) { ClickButton(review, "CloseButton"); });
    EXPECT_EQ(other.reviewsSeen, 1);
    for (const std::string& result : other.results)
      EXPECT_EQ(result.find(row.moved), std::string::npos) << result;
    EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFilePath(StateFolder()))),
              std::vector<std::u16string>{platform::Utf8ToUtf16(row.moved)});
    const RunOutcome again =
        RunWithUser(kProject, [](QWidget* review) { ClickButton(review, "CloseButton"); });
    EXPECT_EQ(again.reviewsSeen, 1);
    EXPECT_EQ(again.results, row.resultsOfA);
    EXPECT_TRUE(again.unexpected.empty());
  }
}

TEST_F(PluginWindows, SavedEmptyOptionsSurviveAnUnchangedApply) {
  fs::create_directories(StateFolder());
  testing::WriteFileBytes(StateFilePath(StateFolder()), MakeStateRecord(1, 0));
  const RunOutcome outcome = RunWithUser(kProject, [](QWidget* review) {
    auto* frame = review->findChild<QWidget*>("OptionsFrame");
    ASSERT_NE(frame, nullptr);
    Click(frame, "ExpandButton");
    for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3"}) {
      auto* box = frame->findChild<QAbstractButton*>(name);
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->isChecked()) << name;
    }
    Click(frame, "ApplyButton");
    Click(review, "CloseButton");
  });
  EXPECT_EQ(outcome.reviewsSeen, 1);
  EXPECT_EQ(WithoutLayout(ReadFileBytes(StateFilePath(StateFolder()))), MakeStateRecord(1, 0));
}

TEST_F(PluginWindows, CancelInTheReviewWindow) {
  fs::create_directories(StateFolder());
  testing::WriteFileBytes(StateFilePath(StateFolder()), MakeStateRecord(0, 0x21));
  const RunOutcome outcome =
      RunWithUser(kProject, [](QWidget* review) { Click(review, "CancelButton"); });
  EXPECT_TRUE(outcome.results.empty());
  EXPECT_EQ(outcome.reviewsSeen, 1);
  // Only the window's layout is kept: the saved mode and options stay.
  EXPECT_EQ(WithoutLayout(ReadFileBytes(StateFilePath(StateFolder()))), MakeStateRecord(0, 0x21));
  EXPECT_FALSE(fs::exists(WordFilePath(StateFolder())));
}

// A day's reviews: the window opens as the last review left it, whether that one ended with
// Cancel, OK or Escape, in either mode; the layout is kept in the state record and a Cancel
// changes nothing else in it.
TEST_F(PluginWindows, TheWindowOpensAtTheSizeAndSplitterTheLastReviewLeft) {
  struct TSeen {
    QSize size;
    int panel = 0;
  };
  // Notes what the window opened with, resizes it, drags the splitter by aDrag and presses aClose.
  const auto review = [](TSeen& aSeen, QSize aResize, int aDrag,
                         std::function<void(QWidget*)> aAlso, const char* aClose) {
    return [&aSeen, aResize, aDrag, aAlso, aClose](QWidget* window) {
      auto* splitter = window->findChild<QSplitter*>("MainSplitter");
      auto* panel = window->findChild<QWidget*>("SegmentPanel");
      ASSERT_NE(splitter, nullptr);
      ASSERT_NE(panel, nullptr);
      aSeen = {window->size(), panel->height()};
      window->resize(aResize);
      QTest::qWait(20);
      testing::DragWithMouse(splitter->handle(1), {0, aDrag});
      QTest::qWait(20);
      if (aAlso) aAlso(window);
      if (std::string(aClose) == "Escape")
        QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
      else
        ClickButton(window, aClose);
    };
  };
  for (const uint8_t mode : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(mode == 1 ? "Real Misspellings" : "False Alarms");
    fs::remove_all(StateFolder());
    fs::create_directories(StateFolder());
    const fs::path stateFile = StateFilePath(StateFolder());
    testing::WriteFileBytes(stateFile, MakeStateRecord(mode, 0x47));

    TSeen first, second, third;
    RunWithUser(kProject, review(first, {620, 430}, -50, nullptr, "CancelButton"));
    const auto afterCancel = ParseStateRecord(ReadFileBytes(stateFile));
    ASSERT_TRUE(afterCancel.has_value());
    EXPECT_EQ(afterCancel->Layout, (TWindowLayout{620, 430, first.panel + 50, false}));
    EXPECT_EQ(WithoutLayout(ReadFileBytes(stateFile)), MakeStateRecord(mode, 0x47));

    const auto move = [](QWidget* window) {
      ClickWord(window, "ТЦП");
      ClickButton(window, "DiscardButton");
    };
    RunWithUser(kProject, review(second, {700, 480}, 20, move, "CloseButton"));
    EXPECT_EQ(second.size, QSize(620, 430));
    EXPECT_EQ(second.panel, first.panel + 50);
    EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFilePath(StateFolder()))),
              std::vector<std::u16string>{u"ТЦП"});

    const RunOutcome last = RunWithUser(kProject, review(third, {640, 450}, 0, nullptr, "Escape"));
    EXPECT_EQ(last.reviewsSeen, 1);
    EXPECT_TRUE(last.unexpected.empty());
    EXPECT_EQ(third.size, QSize(700, 480));
    EXPECT_EQ(third.panel, first.panel + 30);
    const auto afterEscape = ParseStateRecord(ReadFileBytes(stateFile));
    ASSERT_TRUE(afterEscape.has_value());
    EXPECT_EQ(afterEscape->WorkingMode, mode);
    EXPECT_EQ(afterEscape->Layout, (TWindowLayout{640, 450, first.panel + 30, false}));
  }
}

TEST_F(PluginWindows, CancelInTheProgressWindowDropsTheRest) {
  PluginHost& host = PluginHost::Get();
  host.Begin();
  {
    User user(nullptr);  // no review may open
    host.Segments({kProject[2]});
    QWidget* progress = TopLevel("ProgressDialog");
    ASSERT_NE(progress, nullptr);
    Click(progress, "CancelButton");
    host.Segments(kProject);
    EXPECT_TRUE(host.Results().empty());
    EXPECT_NE(TopLevel("ProgressDialog"), nullptr) << "kept until ProcessEnd";
    EXPECT_EQ(user.reviewsSeen, 0);
    EXPECT_TRUE(user.unexpected.empty());
  }
  host.End();
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(fs::exists(StateFilePath(StateFolder())));
}

}  // namespace
}  // namespace vettra
