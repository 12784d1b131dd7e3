#include "host/qa_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

void ReadOutcomeRecords(std::string_view text, TQARun& run) {
  const std::string_view error = kOutcomeErrorRecord;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view record = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (record.substr(0, error.size()) == error)
      run.Errors.emplace_back(record.substr(error.size()));
    else if (record == kOutcomeCancelledRecord)
      run.Cancelled = true;
    else if (record == kOutcomeFailedRecord)
      run.Failed = true;
  }
}

namespace {

// An unnamed file the plug-in writes its records to, read once the run has ended.
class TOutcomeChannel {
 public:
  TOutcomeChannel() : file_(std::tmpfile(), &std::fclose) {
    if (!file_) throw EPluginError(std::string("cannot make the plug-in's outcome file"));
    setenv(kOutcomeChannelVariable, std::to_string(fileno(file_.get())).c_str(), 1);
  }
  ~TOutcomeChannel() { unsetenv(kOutcomeChannelVariable); }
  TOutcomeChannel(const TOutcomeChannel&) = delete;
  TOutcomeChannel& operator=(const TOutcomeChannel&) = delete;

  std::string Text() const {
    const int fd = fileno(file_.get());
    std::string text;
    char chunk[4096];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fd, chunk, sizeof chunk, at);
      if (n <= 0) break;
      text.append(chunk, static_cast<size_t>(n));
      at += n;
    }
    return text;
  }

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> file_;
};

}  // namespace

TQARun RunQAFunction(const TPluginExports& exports, int32_t function, const TSegmentStore& segments,
                     const std::function<void(size_t)>& passed) {
  const TOutcomeChannel channel;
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
    if (passed && i % 1024 == 0) passed(i);
  }
  if (passed) passed(segments.size());

  TQARun run;
  std::vector<TQAResult>& results = run.Results;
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
  ReadOutcomeRecords(channel.Text(), run);
  // Results of a run that did not end with OK are not the plug-in's answer.
  if (run.Cancelled || run.Failed) run.Results.clear();
  return run;
}

}  // namespace vettra::host
