#pragma once

// Where the reported words stand in a target's file text. Places are compared case-insensitively
// and outside markup and protected placeholders; whole words are preferred over parts of words,
// and places whose spelling has the reported key (so "A" is not marked in "a") over the others.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/segment.h"

namespace vettra::host {

// In UTF-16 code units of the target's file text.
struct TMark {
  bool Found = false;
  uint32_t Begin = 0;
  uint32_t Length = 0;
};

// Finds the places of one segment's reported words: the text is converted and lowered once, and
// read once for all its whole words, however many words are looked up.
class TWordFinder {
 public:
  explicit TWordFinder(const TSegment& segment);

  const std::u16string& Text() const { return text_; }

  // The marks of the words in their order: the n-th time a word comes, its n-th place (or its
  // last one when it has fewer). Places of one word never overlap.
  std::vector<TMark> Mark(const std::vector<std::u16string_view>& words) const;

 private:
  struct TPlaces;
  void ScanForParts(TPlaces& word) const;

  std::u16string text_;
  std::u16string lowered_;
  std::vector<std::pair<uint32_t, uint32_t>> excluded_;  // ascending, not overlapping
};

// The `occurrence`-th (from 0) place of `word` in the target.
TMark FindWord(const TSegment& segment, std::u16string_view word, size_t occurrence);

}  // namespace vettra::host
