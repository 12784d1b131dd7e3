// The X server dies while the review window is open: Qt's X11 platform then ends the process
// with exit() from inside the window's loop. No host may crash there: vettra-qa says why and
// exits with its error status, a plain host ends with the status Qt chose, and nothing the user
// kept (saved settings, word list, addendums, an earlier report) changes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/folders.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::TChildEnv;
using testing::TChildRun;

// The review window's caption (the progress window's lacks the language).
constexpr const char* kReviewCaption = "Norlith Vettra Spell Checker (Bulgarian)";

// An X server of the test's own, on a display it picks itself (-displayfd), so that a server
// xvfb-run or another test started is never the one killed. -noreset: without it the server
// resets, refusing connections for a while, each time its last client goes (the plug-in's
// probe, the test's own look at the windows).
class TXServer {
 public:
  explicit TXServer(const fs::path& aXvfb) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execl(aXvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it accepts connections.
    char number[16] = {};
    size_t got = 0;
    for (ssize_t n; got + 1 < sizeof number && (n = ::read(fds[0], number + got, 1)) == 1;) {
      if (number[got] == '\n') break;
      ++got;
    }
    ::close(fds[0]);
    number[got] = '\0';
    if (got > 0) display_ = std::string(":") + number;
  }
  ~TXServer() { Kill(); }
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;

  const std::string& Display() const { return display_; }  // empty: the server did not start

  // Waits for the end of the server, as a user's session ending would kill it.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         ::waitpid(pid_, &status, WNOHANG) == 0;) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

std::string WindowName(xcb_connection_t* aConnection, xcb_window_t aWindow) {
  xcb_get_property_cookie_t cookie = xcb_get_property(aConnection, 0, aWindow, XCB_ATOM_WM_NAME,
                                                      XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(aConnection, cookie, nullptr);
  if (!reply) return {};
  std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return name;
}

// A top-level window with this caption is on screen.
bool WindowShown(const std::string& aDisplay, const std::string& aCaption) {
  xcb_connection_t* connection = xcb_connect(aDisplay.c_str(), nullptr);
  bool shown = false;
  if (!xcb_connection_has_error(connection)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                WindowName(connection, children[i]) == aCaption;
        std::free(attributes);
      }
      std::free(tree);
    }
  }
  xcb_disconnect(connection);
  return shown;
}

// Every file under the folders: its bytes and its inode, so that a file written again with the
// same bytes shows too.
using TFiles = std::map<std::string, std::pair<std::string, ino_t>>;

TFiles FilesUnder(const std::vector<fs::path>& aFolders) {
  TFiles files;
  for (const fs::path& folder : aFolders) {
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      struct stat info {};
      ::stat(entry.path().c_str(), &info);
      files[entry.path().string()] = {testing::ReadFileBytes(entry.path()), info.st_ino};
    }
  }
  return files;
}

// The files that differ between two snapshots, one a line.
std::string Changed(const TFiles& aBefore, const TFiles& aAfter) {
  std::string changed;
  for (const auto& [path, file] : aBefore) {
    const auto now = aAfter.find(path);
    if (now == aAfter.end())
      changed += "gone: " + path + "\n";
    else if (now->second != file)
      changed += "changed: " + path + "\n";
  }
  for (const auto& [path, file] : aAfter)
    if (!aBefore.count(path)) changed += "new: " + path + "\n";
  return changed;
}

const fs::path kPlugin = testing::BinDir() / "VettraQASpellerH_bg_BG.so";
const std::vector<std::string> kTargets = {"Софиа е столица.", "Протоколите ТЦП работят."};

struct LossRow {
  const char* name;
  // The program and its arguments, given the folder of the earlier report.
  std::function<std::pair<fs::path, std::vector<std::string>>(const fs::path&)> command;
  int exit;
  const char* message;  // in the standard error
};

void PrintTo(const LossRow& aRow, std::ostream* aOut) {
  *aOut << aRow.name;
}

class DisplayLoss : public ::testing::TestWithParam<LossRow> {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    static constexpr std::string_view kXvfb[] = {"Xvfb"};
    xvfb_ = platform::FindProgramOnPath(kXvfb, path ? path : "");
    if (xvfb_.empty()) GTEST_SKIP() << "Xvfb is not installed: no X server to take away";
    // The user's saved state from an earlier review closed with OK, and an addendum of theirs.
    const TChildRun earlier =
        testing::RunChild(VETTRA_RUN_HOST, Args({kPlugin.string(), "ok"}), kUnset,
                          {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ""}}, {}, 120s);
    ASSERT_EQ(earlier.Exit, 0) << earlier.Err;
    addendums_ = userDirs_.Root() / "addendums";
    fs::create_directories(addendums_);
    fs::create_directories(platform::UserConfigDir() / "vettra");
    testing::WriteFileBytes(platform::UserConfigDir() / "vettra/settings.json",
                            R"({"Software\\Norlith\\Vettra\\Speller": {"AddendumsDir": ")" +
                                addendums_.string() + "\"}}");
    testing::WriteFileBytes(addendums_ / "VettraQASpellerH_bg_BG.addendums.cfg", "1Names\r\n");
    testing::WriteFileBytes(addendums_ / "VettraQASpellerH_bg_BG.Names.txt", "Софиа\r\n");
    testing::WriteFileBytes(reports_.Path() / "report.json", "the earlier report\n");
  }

  static std::vector<std::string> Args(std::vector<std::string> aFirst) {
    aFirst.insert(aFirst.end(), kTargets.begin(), kTargets.end());
    return aFirst;
  }

  std::vector<fs::path> Kept() const {
    return {platform::UserCacheDir() / "Vettra", platform::UserConfigDir(), addendums_,
            reports_.Path()};
  }

  static inline const std::vector<std::string> kUnset = {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
                                                         "VETTRA_QA_REVIEW", "QT_QPA_PLATFORM"};
  testing::ScopedUserDirs userDirs_;
  testing::TempDir reports_;
  fs::path addendums_;
  fs::path xvfb_;
};

TEST_P(DisplayLoss, ServerKilledUnderTheReviewWindow) {
  const LossRow& row = GetParam();
  const TFiles before = FilesUnder(Kept());
  ASSERT_EQ(before.count((platform::UserCacheDir() / "Vettra/VettraQASpellerF1.cfg").string()), 1u)
      << "the earlier review saved no state";
  TXServer server(xvfb_);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

  const auto [program, args] = row.command(reports_.Path());
  TChildRun run;
  std::atomic<bool> ended{false};
  std::thread host([&, program = program, args = args] {
    run = testing::RunChild(program, args, kUnset, {{"DISPLAY", server.Display()}}, {}, 180s);
    ended = true;
  });
  bool shown = false;
  for (auto deadline = std::chrono::steady_clock::now() + 120s;
       !shown && !ended && std::chrono::steady_clock::now() < deadline;
       std::this_thread::sleep_for(100ms))
    shown = WindowShown(server.Display(), kReviewCaption);
  server.Kill();
  host.join();

  ASSERT_TRUE(shown) << "the review window never showed\n" << run.Err;
  ASSERT_FALSE(run.TimedOut) << "the host never ended\n" << run.Err;
  EXPECT_EQ(run.Exit, row.exit) << run.Err;
  EXPECT_NE(run.Err.find(row.message), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(Changed(before, FilesUnder(Kept())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, DisplayLoss,
    ::testing::Values(
        LossRow{"VettraQa",
                [](const fs::path& aReports) {
                  return std::make_pair(testing::BinDir() / "vettra-qa",
                                        std::vector<std::string>{
                                            "--json", "-o", (aReports / "report.json").string(),
                                            (testing::TestDataDir() / "corpus/grep.po").string()});
                },
                2,
                "vettra-qa: the display was lost during the review: its decisions are lost, "
                "nothing is reported and the saved settings and addendums are as they were\n"},
        // Without a host that knows better, the process ends as Qt ends it, not with a crash.
        LossRow{"PlainHost",
                [](const fs::path&) {
                  std::vector<std::string> args = {kPlugin.string(), "none"};
                  args.insert(args.end(), kTargets.begin(), kTargets.end());
                  return std::make_pair(fs::path(VETTRA_RUN_HOST), args);
                },
                1, "The X11 connection broke"}),
    [](const ::testing::TestParamInfo<LossRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vettra
