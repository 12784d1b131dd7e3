/*
 * Tests how a window platform is chosen from the display environment, and how an X server that is
 * not there is reported. The choice takes its probe as a callback, so the tests decide which
 * platforms can start and need no real display. They compare the platform, the failure text and
 * the order of the probes.
 */
#include "plugin/window_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace vettra {
namespace {

struct PlatformRow {
  const char* name;
  // In order: the platform asked for through QT_QPA_PLATFORM, the X display and the Wayland
  // display.
  TDisplayEnvironment environment;
  std::set<std::string> startable;  // the platforms the probe lets start
  // Empty together with an empty failure means that windows can open with what the environment
  // already asks for.
  const char* platform;             // asked of Qt
  const char* failure;              // part of the reason; empty when windows can open
  std::vector<std::string> probed;  // in order
};

TEST(WindowPlatformTest, ChoosesOnlyWhatCanStart) {
  // A platform that was asked for is not replaced: "eglfs" fails although xcb could start. A list
  // is tried from left to right, and options after a colon are cut off for the probe, so
  // "xcb:nograb" is probed as "xcb".
  const PlatformRow rows[] = {
      {"nothing", {}, {"xcb", "offscreen"}, "", "There is no display", {}},
      {"answering X", {"", ":0", ""}, {"xcb"}, "xcb", "", {"xcb"}},
      {"silent X",
       {"", ":0", ""},
       {"offscreen"},
       "",
       "The X display \":0\" does not answer",
       {"xcb"}},
      {"silent X, answering Wayland",
       {"", ":0", "wayland-0"},
       {"wayland"},
       "wayland",
       "",
       {"xcb", "wayland"}},
      {"silent Wayland",
       {"", "", "wayland-0"},
       {},
       "",
       "Wayland display \"wayland-0\"",
       {"wayland"}},
      {"offscreen asked for", {"offscreen", "", ""}, {"offscreen"}, "", "", {"offscreen"}},
      {"list with a fallback",
       {"xcb;offscreen", ":5", ""},
       {"offscreen"},
       "",
       "",
       {"xcb", "offscreen"}},
      {"options after the name",
       {"xcb:nograb", ":0", ""},
       {},
       "",
       "QT_QPA_PLATFORM names (\"xcb:nograb\") cannot start",
       {"xcb"}},
      {"asked for, missing", {"eglfs", ":0", ""}, {"xcb"}, "", "cannot start", {"eglfs"}},
  };
  for (const PlatformRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> probed;
    const TWindowPlatform chosen = ChooseWindowPlatform(
        row.environment, [&](std::string_view aPlatform, const TDisplayEnvironment&) {
          probed.emplace_back(aPlatform);
          return row.startable.count(std::string(aPlatform)) > 0;
        });
    EXPECT_EQ(chosen.Platform, row.platform);
    // Searching for an empty string succeeds in any text, so a row without a failure needs an
    // exact comparison.
    if (*row.failure == '\0') {
      EXPECT_EQ(chosen.Failure, "");
    } else {
      EXPECT_NE(chosen.Failure.find(row.failure), std::string::npos) << chosen.Failure;
    }
    EXPECT_EQ(probed, row.probed);
  }
}

TEST(WindowPlatformTest, DisplayWithoutServerDoesNotAnswer) {
  // No server answers on a path nobody can create.
  EXPECT_FALSE(XServerAnswers("/nonexistent/x11/socket:0", std::chrono::milliseconds(3000)));
  EXPECT_FALSE(XServerAnswers("", std::chrono::milliseconds(3000)));
}

}  // namespace
}  // namespace vettra
