#pragma once

// Where a segment stands in the host's files, when the host tells it: the review window shows it
// beside the instance, since one review may gather the segments of several files.

#include <cstdint>
#include <string>
#include <string_view>

namespace vettra {

struct TSegmentPlace {
  std::u16string_view File;  // the file's name as the host gives it; empty when not told
  uint32_t Line = 0;         // the entry's line in that file; 0 when not told
  std::u16string Entry;      // the entry's id (unit id, plural form...); empty when none
};

}  // namespace vettra
