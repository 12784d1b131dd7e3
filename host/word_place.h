#pragma once

// Where a reported word stands in its file: the line and the column (in characters, from 1) of
// its first character. For PO that is the line of the continuation string holding the word; for
// XLIFF and TMX the place in the file's own line, past tags and entities.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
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
  struct TEntryLine {
    uint32_t FileIndex = 0;
    uint32_t Line = 0;  // of the msgstr keyword
  };
  // The files of a run with the format each was read in, and the segments whose words will be
  // asked about. PO files are read again here, keeping only those segments' msgstr lines and
  // their continuations, so a large file is not held whole beside its segments; XML files with
  // such segments are read again whole. Safe to ask
  // from several threads once made.
  TPlaceFinder(const std::vector<std::string>& aFiles,
               const std::vector<std::optional<TInputFormat>>& aFormats,
               const std::vector<TEntryLine>& aAsked);

  // The places of the target's bytes aOffsets, in ascending order: one walk over the segment
  // however many words it has.
  std::vector<TWordPlace> FindAll(const TSegment& aSegment,
                                  const std::vector<uint32_t>& aOffsets) const;

  // What is kept of one file of the run.
  struct TFile {
    std::optional<TInputFormat> Format;
    bool Read = false;
    std::unordered_map<uint32_t, std::string> Lines;  // PO: line number (from 1): its text
    std::string XmlText;                              // XML: the whole text, as read
    std::vector<uint32_t> LineStarts;                 // XML: offset of each line
  };

 private:
  std::string_view LineOf(const TFile& aFile, uint32_t aLine) const;
  std::vector<TWordPlace> FindInPo(const TFile& aFile, const TSegment& aSegment,
                                   const std::vector<uint32_t>& aOffsets) const;

  std::vector<TFile> FFiles;
};

}  // namespace vettra::host
