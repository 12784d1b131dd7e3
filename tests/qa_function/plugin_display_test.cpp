// The built plug-in in a plain host program without an application object, run as a separate
// process: with no display, or a display that does not answer, an interactive run must return
// with the unattended results and say why, instead of waiting on windows nobody sees or having
// the toolkit end the host; offscreen windows open only when QT_QPA_PLATFORM asks for them, and
// closing their review with OK or Cancel at once ends the run cleanly.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "tests/qa_function/result_order.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::InKeyOrder;
using testing::TChildEnv;
using testing::TChildRun;

// Targets of segments 1 to 5; three words the dictionary does not know.
const std::vector<std::string> kTargets = {"Това е първото изречение.", "Пловдив е град.",
                                           "Софиа е столица.", "Протоколите ТЦП и ХТТПП работят.",
                                           "Живея в Софиа."};

bool UnixSocketAnswers(const std::string& aPath, bool aAbstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + (aAbstract ? 1 : 0), aPath.c_str(), aPath.size());
  const socklen_t size =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + aPath.size() + (aAbstract ? 1 : 0));
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
  close(fd);
  return answers;
}

// ":99" unless an X server listens there (xvfb-run's default), then the next free number.
std::string DeadDisplay() {
  for (int n = 99; n < 199; ++n) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    if (!UnixSocketAnswers(path, false) && !UnixSocketAnswers(path, true))
      return ":" + std::to_string(n);
  }
  return ":199";
}

struct DisplayRow {
  const char* name;
  const char* qpaPlatform;  // empty: unset
  bool deadDisplay;         // DISPLAY names a display nobody serves; otherwise it is unset
  const char* press;        // the button a review window gets at once, or "none"
  bool windows;
  const char* message;                // in the standard error; empty: nothing is written there
  const char* outcome = "told none";  // what the plug-in tells a host that asks
};

void PrintTo(const DisplayRow& aRow, std::ostream* aOut) {
  *aOut << aRow.name;
}

class PluginDisplay : public ::testing::TestWithParam<DisplayRow> {
 protected:
  void SetUp() override { fs::remove_all(platform::UserCacheDir() / "Vettra"); }
};

TEST_P(PluginDisplay, RunReturnsWithWindowsOnlyWhereTheyCanOpen) {
  const DisplayRow& row = GetParam();
  TChildEnv env = {{"QT_QPA_PLATFORM", row.qpaPlatform},
                   {"DISPLAY", row.deadDisplay ? DeadDisplay() : ""}};
  std::vector<std::string> args = {(testing::BinDir() / "VettraQASpellerH_bg_BG.so").string(),
                                   row.press};
  args.insert(args.end(), kTargets.begin(), kTargets.end());
  const TChildRun run = testing::RunChild(
      VETTRA_RUN_HOST, args, {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "VETTRA_QA_REVIEW"}, env, {},
      std::chrono::seconds(60));
  ASSERT_FALSE(run.TimedOut) << "the run never returned\n" << run.Err;
  ASSERT_EQ(run.Exit, 0) << run.Err;

  std::istringstream out(run.Out);
  std::string windows, reviews, outcome, line;
  std::getline(out, windows);
  std::getline(out, reviews);
  std::getline(out, outcome);
  std::vector<std::string> results;
  while (std::getline(out, line)) results.push_back(line);
  EXPECT_EQ(windows, row.windows ? "windows yes" : "windows no");
  EXPECT_EQ(reviews, row.windows ? "reviews 1" : "reviews 0");
  // A cancel is told, so that the host does not take it for a file without misspellings; the
  // unattended fallback's message is no error of the check.
  EXPECT_EQ(outcome, row.outcome);
  if (row.windows) {
    // A first run is in Real Misspellings mode: closing at once confirms nothing.
    EXPECT_EQ(results, std::vector<std::string>{});
  } else {
    // Unattended, as the batch review: every unknown word, one result per occurrence.
    EXPECT_EQ(results, InKeyOrder({{"софиа@3", "софиа@5"}, {"ТЦП@4"}, {"ХТТПП@4"}}));
  }
  if (*row.message == '\0') {
    EXPECT_EQ(run.Err.find("Spellcheck"), std::string::npos) << run.Err;
  } else {
    EXPECT_NE(run.Err.find("The review window cannot be shown."), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(row.message), std::string::npos) << run.Err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, PluginDisplay,
    ::testing::Values(DisplayRow{"NoDisplay", "", false, "none", false, "There is no display"},
                      DisplayRow{"DeadXDisplay", "", true, "none", false, "does not answer"},
                      DisplayRow{"DeadXDisplayNamedInQtPlatform", "xcb", true, "none", false,
                                 "QT_QPA_PLATFORM names (\"xcb\") cannot start"},
                      DisplayRow{"UnknownQtPlatform", "nosuchplatform", false, "none", false,
                                 "QT_QPA_PLATFORM names (\"nosuchplatform\") cannot start"},
                      // OK at once in Real Misspellings mode leaves the three words aside.
                      DisplayRow{"OffscreenAskedForOkAtOnce", "offscreen", false, "ok", true, "",
                                 "told unreviewed 3"},
                      DisplayRow{"OffscreenAskedForCancel", "offscreen", false, "cancel", true, "",
                                 "told outcome cancelled"},
                      DisplayRow{"OffscreenListedAfterADeadX", "xcb;offscreen", true, "ok", true,
                                 "", "told unreviewed 3"}),
    [](const ::testing::TestParamInfo<DisplayRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vettra
