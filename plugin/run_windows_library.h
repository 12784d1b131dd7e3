#pragma once

// The plug-in's windows, and the window toolkit they need, live in a library of their own beside
// the plug-in, loaded by the first run that shows a window: an unattended run never loads the
// toolkit. Both libraries hold their own copies of the shared code, so the windows library is
// told the plug-in's file, and the plug-in shows its messages with the windows' boxes.

#include "platform/message_boxes.h"
#include "plugin/declare_speller.h"

namespace vettra {

inline constexpr char kRunWindowsLibrary[] = "VettraQASpellerH_bg_BG_windows.so";

extern "C" {
// The run's windows, for the plug-in whose file is aPluginFile; throws when none can be shown.
using TCreateRunWindows = IQaRunWindows* (*)(const char* aPluginFile);
inline constexpr char kCreateRunWindows[] = "VettraCreateRunWindows";
// The message boxes in force in the windows library.
using TRunWindowsMessageBoxes = platform::MessageBoxes* (*)();
inline constexpr char kRunWindowsMessageBoxes[] = "VettraRunWindowsMessageBoxes";
}

}  // namespace vettra
