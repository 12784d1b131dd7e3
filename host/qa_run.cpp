#include "host/qa_run.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/placeholders.h"
#include "platform/text.h"
#include "plugin/batch_environment.h"

namespace vettra::host {

// Index + 1, so that no segment has a null SegId.
void* SegIdOf(size_t index) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1);
}

size_t SegmentOfSegId(const void* segId, size_t segmentCount) {
  auto value = reinterpret_cast<uintptr_t>(segId);
  if (value == 0 || value > segmentCount) return kUnknownSegment;
  return static_cast<size_t>(value - 1);
}

std::vector<TQAResult> RunQAFunction(const TPluginExports& exports, int32_t function,
                                     const TSegmentStore& segments) {
  // A plug-in cannot find more misspellings than the targets hold characters; more results
  // than that mean a result walk that never ends.
  size_t limit = 1;
  for (size_t i = 0; i < segments.size(); ++i) limit += segments.TargetSize(i);

  // The plug-in learns at its start which segments' files name an access-key marker.
  std::string markers;
  for (size_t i = 0; i < segments.size(); ++i) {
    const char16_t marker = segments.AcceleratorMarkerOf(i);
    if (marker != (i == 0 ? 0 : segments.AcceleratorMarkerOf(i - 1)))
      markers += std::to_string(i) + ":" + std::to_string(static_cast<unsigned>(marker)) + ";";
  }
  if (markers.empty())
    unsetenv(kAcceleratorMarkersVariable);
  else
    setenv(kAcceleratorMarkersVariable, markers.c_str(), 1);

  exports.ProcessBegin(function, nullptr);
  for (size_t i = 0; i < segments.size(); ++i) {
    const TSegment segment = segments[i];
    TProtection protection = DecideProtection(segment);
    std::u16string source = PluginText(segment.Source, protection.Source);
    std::u16string target = PluginText(segment.Target, protection.Target);
    TQASegmentInfo info{};
    info.WSource = source.c_str();
    info.WTarget = target.c_str();
    info.SegId = SegIdOf(i);
    exports.ProcessSegment(function, info);
  }

  std::vector<TQAResult> results;
  bool endless = false;
  for (auto* record = static_cast<const TQAPluginResult*>(exports.GetFirstResult(function)); record;
       record = static_cast<const TQAPluginResult*>(exports.GetNextResult(function))) {
    if (results.size() >= limit) {
      endless = true;
      break;
    }
    TQAResult result;
    result.Word = platform::ZeroTerminated(record->Text);
    result.Segment = SegmentOfSegId(record->SegId, segments.size());
    results.push_back(std::move(result));
  }
  exports.ProcessEnd(function);
  if (endless) throw EPluginError("the plug-in returned more results than the texts hold");
  return results;
}

}  // namespace vettra::host
