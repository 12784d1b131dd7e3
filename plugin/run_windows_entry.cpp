// The entry points of the windows library (run_windows_library.h).

#include "platform/module.h"
#include "plugin/run_windows_library.h"

extern "C" {

__attribute__((visibility("default"))) vettra::IQaRunWindows* VettraCreateRunWindows(
    const char* aPluginFile) {
  // The About box, the captions and the help page belong to the plug-in's file and folder.
  vettra::platform::SetOwnModuleFile(aPluginFile);
  return vettra::CreateQtRunWindows().release();
}

__attribute__((visibility("default"))) vettra::platform::MessageBoxes*
VettraRunWindowsMessageBoxes() {
  return &vettra::platform::CurrentMessageBoxes();
}

}  // extern "C"
