#pragma once

// Where a reported word stands in its file: the line and the column (in characters, from 1) of
// its first character. For PO that is the line of the continuation string holding the word.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/input.h"
#include "host/segment.h"

namespace vettra::host {

struct TWordPlace {
  uint32_t Line = 0;    // 0: unknown
  uint32_t Column = 0;  // 0: unknown
};

class TPlaceFinder {
 public:
  // The files of a run with the format each was read in; PO and tab-separated files are read
  // again here for their lines. Safe to ask from several threads once made.
  TPlaceFinder(const std::vector<std::string>& aFiles,
               const std::vector<std::optional<TInputFormat>>& aFormats);

  // The place of the target's byte aOffset.
  TWordPlace Find(const TSegment& aSegment, uint32_t aOffset) const;

 private:
  struct TFile {
    std::optional<TInputFormat> Format;
    std::string Bytes;
    std::vector<uint32_t> LineStarts;  // byte offset of each line, from line 1
  };
  std::string_view LineOf(const TFile& aFile, uint32_t aLine) const;
  TWordPlace FindInPo(const TFile& aFile, const TSegment& aSegment, uint32_t aOffset) const;

  std::vector<TFile> FFiles;
};

}  // namespace vettra::host
