#pragma once

// Whether this process can open windows, found out before the application object exists: Qt
// ends the whole process when its window platform cannot start, so the plug-in never lets it
// try one that would fail, and runs without windows instead.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace vettra {

struct TDisplayEnvironment {
  std::string QpaPlatform;     // QT_QPA_PLATFORM
  std::string Display;         // DISPLAY
  std::string WaylandDisplay;  // WAYLAND_DISPLAY
  static TDisplayEnvironment FromProcess();
};

struct TWindowPlatform {
  // The platform to ask Qt for; empty leaves the choice to QT_QPA_PLATFORM.
  std::string Platform;
  // Why no window can open (UTF-8); empty when windows can.
  std::string Failure;
};

// True when the named platform can start here.
using TPlatformProbe =
    std::function<bool(std::string_view aPlatform, const TDisplayEnvironment& aEnvironment)>;

// A platform that QT_QPA_PLATFORM names is used when one of its list can start; offscreen
// windows are never chosen otherwise. Without it, an answering X display, then an answering
// Wayland display.
TWindowPlatform ChooseWindowPlatform(const TDisplayEnvironment& aEnvironment,
                                     const TPlatformProbe& aProbe);
// With this process's environment and this machine's probes: Qt has the platform's plug-in
// and, for X and Wayland, the display server answers in time.
TWindowPlatform ChooseWindowPlatform();

// An X connection to aDisplay is set up within aTimeout (through libxcb, loaded at run time).
bool XServerAnswers(const std::string& aDisplay, std::chrono::milliseconds aTimeout);

}  // namespace vettra
