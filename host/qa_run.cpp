#include "host/qa_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "base/parallel.h"
#include "host/placeholders.h"
#include "model/segment_places.h"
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
  const std::string_view unreviewed = kOutcomeUnreviewedRecord;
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
    else if (record.substr(0, unreviewed.size()) == unreviewed)
      run.Unreviewed = static_cast<uint32_t>(
          std::strtoul(std::string(record.substr(unreviewed.size())).c_str(), nullptr, 10));
  }
}

namespace {

// An unnamed file shared with the plug-in, which finds it by the descriptor that the variable
// names for the length of the run.
class TChannelFile {
 public:
  TChannelFile(const char* variable, const char* what)
      : variable_(variable), file_(std::tmpfile(), &std::fclose) {
    if (!file_) throw EPluginError(std::string("cannot make the plug-in's ") + what + " file");
    setenv(variable_, std::to_string(fileno(file_.get())).c_str(), 1);
  }
  ~TChannelFile() { unsetenv(variable_); }
  TChannelFile(const TChannelFile&) = delete;
  TChannelFile& operator=(const TChannelFile&) = delete;

  void Write(std::string_view text) {
    for (off_t at = 0; !text.empty();) {
      const ssize_t n = pwrite(fileno(file_.get()), text.data(), text.size(), at);
      if (n <= 0) throw EPluginError("cannot write the segments' places for the plug-in");
      text.remove_prefix(static_cast<size_t>(n));
      at += n;
    }
  }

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
  const char* variable_;
  std::unique_ptr<FILE, int (*)(FILE*)> file_;
};

// What the review window shows of where a segment stands: its id in the file, and its part
// (segment of a unit, plural form); a PO entry's id is its source text, already on screen.
std::string EntryOf(const TSegment& segment) {
  std::string entry = segment.IdIsSource ? std::string() : segment.Id;
  if (!segment.Part.empty()) entry += (entry.empty() ? "" : " ") + ("[" + segment.Part + "]");
  return entry;
}

}  // namespace

TQARun RunQAFunction(const TPluginExports& exports, int32_t function, const TSegmentStore& segments,
                     const std::function<void(size_t)>& passed,
                     const std::vector<std::string>* placeFiles) {
  const TChannelFile channel(kOutcomeChannelVariable, "outcome");
  std::optional<TChannelFile> placesChannel;
  std::string places;
  if (placeFiles) {
    placesChannel.emplace(kPlacesChannelVariable, "places");
    for (const std::string& file : *placeFiles) places += TSegmentPlaces::FileLine(file);
  }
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
  // The plug-in's texts are made in batches side by side, each batch's in one buffer, every
  // text ended by a zero; the plug-in gets them one at a time, in order, on this thread. A few
  // threads keep up with the plug-in's copying, and leave the other cores to its check.
  constexpr size_t kTextsPerBatch = 256;
  constexpr size_t kTextThreads = 4;
  struct TNoState {};
  struct TTexts {
    std::u16string Units;
    std::vector<std::pair<size_t, size_t>> Starts;  // source and target of each segment
  };
  InOrderWork<TNoState>(
      segments.size(), kTextsPerBatch, std::min(kTextThreads, AvailableCores()),
      [&segments](TNoState&, size_t aBegin, size_t aEnd) {
        TTexts texts;
        texts.Starts.reserve(aEnd - aBegin);
        for (size_t i = aBegin; i < aEnd; ++i) {
          const TSegment segment = segments[i];
          const TProtection protection = DecideProtection(segment);
          const size_t source = texts.Units.size();
          AppendPluginText(segment.Source, protection.Source, texts.Units);
          texts.Units.push_back(u'\0');
          const size_t target = texts.Units.size();
          AppendPluginText(segment.Target, protection.Target, texts.Units);
          texts.Units.push_back(u'\0');
          texts.Starts.emplace_back(source, target);
        }
        return texts;
      },
      [&, next = size_t{0}](const TTexts& aTexts) mutable {
        for (const auto& [source, target] : aTexts.Starts) {
          TQASegmentInfo info{};
          info.WSource = aTexts.Units.data() + source;
          info.WTarget = aTexts.Units.data() + target;
          info.SegId = SegIdOf(next);
          exports.ProcessSegment(function, info);
          if (passed && next % 1024 == 0) passed(next);
          ++next;
        }
      });
  if (passed) passed(segments.size());
  // The plug-in reads the places when its review starts.
  if (placesChannel) {
    for (size_t i = 0; i < segments.size(); ++i) {
      const TSegment segment = segments[i];
      places += TSegmentPlaces::SegmentLine(segment.FileIndex, segment.Line, EntryOf(segment));
    }
    placesChannel->Write(places);
  }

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
