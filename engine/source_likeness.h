#pragma once

// How a Latin word of the target stands to the words of its source. Names, acronyms and
// commands that the target copies or adapts (Thunar for Thunars, DLL for DLLs) are no
// misspellings, and neither are Latin words the source does not hold at all (credits, names);
// a near miss of a source word (acrs for acres, systoot for sysroot) most likely is a typo.

#include <cstddef>
#include <string_view>

#include "engine/char_flags.h"

namespace vettra {

enum class TSourceLikeness {
  kUnlike,    // no source word is near
  kSame,      // a source word, or one with a plural -s or -es, is the word
  kNearMiss,  // within 1 edit of a source word (words of up to 4 letters), else within 2
};

// Whether aTest holds for some word of aText, a word being a run of letters and digits; the
// words are tried in text order.
template <typename Test>
bool AnyWordOf(std::u16string_view aText, Test aTest) {
  for (size_t p = 0; p < aText.size();) {
    if (!IsLetterOrDigitChar(aText[p])) {
      ++p;
      continue;
    }
    size_t end = p;
    while (end < aText.size() && IsLetterOrDigitChar(aText[end])) ++end;
    if (aTest(aText.substr(p, end - p))) return true;
    p = end;
  }
  return false;
}

// aWordLower and aSourceLower in lower case; source words are its runs of letters and digits.
TSourceLikeness LikenessToSource(std::u16string_view aWordLower, std::u16string_view aSourceLower);

// The edit distance of a and b (insertions, deletions, changes and swaps of neighbours), or
// aLimit + 1 when it is more than aLimit.
size_t BoundedEditDistance(std::u16string_view a, std::u16string_view b, size_t aLimit);

}  // namespace vettra
