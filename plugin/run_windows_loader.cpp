// The plug-in's own CreateQtRunWindows: the windows come from the windows library beside it.

#include <memory>
#include <string>
#include <typeinfo>

#include "base/norlith_error.h"
#include "platform/library.h"
#include "platform/module.h"
#include "plugin/run_windows_library.h"

namespace vettra {

namespace {

// The library's windows; while they live, the plug-in's messages are shown in the library's
// boxes, as the windows show theirs (unless a host or a test installed boxes of its own).
class TLibraryRunWindows : public IQaRunWindows {
 public:
  TLibraryRunWindows(std::unique_ptr<platform::DynamicLibrary> aLibrary,
                     std::unique_ptr<IQaRunWindows> aWindows, platform::MessageBoxes* aBoxes)
      : FLibrary(std::move(aLibrary)), FWindows(std::move(aWindows)) {
    if (aBoxes && typeid(platform::CurrentMessageBoxes()) == typeid(platform::StderrMessageBoxes)) {
      FPreviousBoxes = platform::InstallMessageBoxes(aBoxes);
      FBoxesInstalled = true;
    }
  }
  ~TLibraryRunWindows() override {
    if (FBoxesInstalled) platform::InstallMessageBoxes(FPreviousBoxes);
  }

  void CreateProgressWindow() override { FWindows->CreateProgressWindow(); }
  void FreeProgressWindow() override { FWindows->FreeProgressWindow(); }
  bool UserCancelled() override { return FWindows->UserCancelled(); }
  void AddSegment() override { FWindows->AddSegment(); }
  int32_t Execute(TOptions& aOptions, const TSegmentDataList& aSegments,
                  TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                  std::shared_ptr<IVtSpeller> aSpeller, int32_t& aUnreviewed,
                  const TWindowLayout& aLayout,
                  std::optional<TWindowLayout>& aClosedLayout) override {
    return FWindows->Execute(aOptions, aSegments, aConfirmed, aDiscarded, std::move(aSpeller),
                             aUnreviewed, aLayout, aClosedLayout);
  }

 private:
  // Stays mapped after this handle goes: the toolkit cannot be unloaded.
  std::unique_ptr<platform::DynamicLibrary> FLibrary;
  std::unique_ptr<IQaRunWindows> FWindows;
  platform::MessageBoxes* FPreviousBoxes = nullptr;
  bool FBoxesInstalled = false;
};

const char ownMarker = 0;

}  // namespace

std::unique_ptr<IQaRunWindows> CreateQtRunWindows() {
  const std::filesystem::path plugin = platform::ModuleFileName(&ownMarker);
  const std::filesystem::path file = plugin.parent_path() / kRunWindowsLibrary;
  std::string error;
  std::unique_ptr<platform::DynamicLibrary> library =
      platform::DynamicLibrary::Open(file, error, true);
  if (!library) throw ENorlith("The windows library cannot be loaded: " + error);
  const auto create = reinterpret_cast<TCreateRunWindows>(library->Symbol(kCreateRunWindows));
  const auto boxes =
      reinterpret_cast<TRunWindowsMessageBoxes>(library->Symbol(kRunWindowsMessageBoxes));
  if (!create || !boxes) throw ENorlith(file.string() + " is not the plug-in's windows library.");
  std::unique_ptr<IQaRunWindows> windows(create(plugin.c_str()));
  return std::make_unique<TLibraryRunWindows>(std::move(library), std::move(windows), boxes());
}

}  // namespace vettra
