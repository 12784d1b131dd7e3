// A stand-in for the plug-in's windows library: windows that do nothing, message boxes that
// record, and what the plug-in told it, for run_windows_loader_test.cpp to read back.

#include <cstdlib>
#include <string>

#include "base/norlith_error.h"
#include "platform/message_boxes.h"
#include "plugin/run_windows_library.h"

namespace {

class TFakeWindows : public vettra::IQaRunWindows {
 public:
  void CreateProgressWindow() override {}
  void FreeProgressWindow() override {}
  bool UserCancelled() override { return false; }
  void AddSegment() override {}
  int32_t Execute(TOptions&, const vettra::TSegmentDataList&, vettra::TUnknownWordList&,
                  vettra::TUnknownWordList&, std::shared_ptr<vettra::IVtSpeller>, int32_t&,
                  const vettra::TWindowLayout&, std::optional<vettra::TWindowLayout>&) override {
    return 7;
  }
};

vettra::platform::RecordingMessageBoxes boxes;
std::string pluginFile;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) vettra::IQaRunWindows* VettraCreateRunWindows(
    const char* aPluginFile) {
  pluginFile = aPluginFile;
  if (std::getenv("VETTRA_FAKE_WINDOWS_FAIL")) throw vettra::ENorlith("no display answers");
  return new TFakeWindows;
}

__attribute__((visibility("default"))) vettra::platform::MessageBoxes*
VettraRunWindowsMessageBoxes() {
  return &boxes;
}

__attribute__((visibility("default"))) const vettra::platform::RecordingMessageBoxes*
FakeRecordedBoxes() {
  return &boxes;
}

__attribute__((visibility("default"))) const char* FakeToldPluginFile() {
  return pluginFile.c_str();
}

}  // extern "C"
