#pragma once

// One run of a QA function over the segments, in the order the plug-in expects: ProcessBegin,
// ProcessSegment per segment, GetFirstResult, GetNextResult until null, ProcessEnd.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/plugin_library.h"
#include "host/segment.h"

namespace vettra::host {

struct TQAResult {
  std::u16string Word;
  size_t Segment = 0;  // index into the segments; kUnknownSegment when the SegId is not ours
};
constexpr size_t kUnknownSegment = static_cast<size_t>(-1);

// The SegId passed with the segment at this index, and back.
void* SegIdOf(size_t index);
size_t SegmentOfSegId(const void* segId, size_t segmentCount);

// What the plug-in told of its run besides its results.
struct TQARun {
  std::vector<TQAResult> Results;
  std::vector<std::string> Errors;  // each error message of the run, on one line
  bool Cancelled = false;           // the user cancelled: no result stands
  bool Failed = false;              // the check failed: no result stands
  // After OK in Real Misspellings mode: the unknown words the review left unreported.
  std::optional<uint32_t> Unreviewed;
};

// Texts go to the plug-in as UTF-16, markup as tag text and placeholders protected. The
// results are copied at once, since the plug-in overwrites its record on every call. The
// plug-in tells its outcome through a private file that the run names in the environment.
// `passed` hears how many segments the plug-in has been given, now and then and once all are.
// With `placeFiles` (the run's file names, by FileIndex) the plug-in is also told the file, line
// and entry of every segment, which its review window shows.
TQARun RunQAFunction(const TPluginExports& exports, int32_t function, const TSegmentStore& segments,
                     const std::function<void(size_t)>& passed = {},
                     const std::vector<std::string>* placeFiles = nullptr);

// The records of an outcome channel's text.
void ReadOutcomeRecords(std::string_view text, TQARun& run);

}  // namespace vettra::host
