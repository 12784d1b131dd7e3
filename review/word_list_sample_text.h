#pragma once

// The texts of the word list's cells and tip: the sample of a word's context and the tip's list
// of suggestions. Plain C++, so that their rules are tested without a display.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/speller.h"

namespace vettra {

// A piece of a target text around the first whole-word occurrence of a word: the sample, and
// the word's 1-based position and length in it (0 and 0 when there is no such occurrence).
struct TSample {
  std::u16string Text;
  int32_t Position = 0;
  int32_t Length = 0;
};
// aWidth measures a text as it will be drawn; aCellWidth is the width it must fit.
TSample BuildSample(std::u16string_view aText, std::u16string_view aWord, int aCellWidth,
                    const std::function<int(std::u16string_view)>& aWidth);

// The tip's text for a word and the suggestions the dictionary gave (aCount of them, or a
// negative count); suggestions holding a blank are left out.
std::u16string TipContentFor(std::u16string_view aWord, const TStringArray& aSuggestions,
                             int32_t aCount);

// Line breaks and tabs drawn on one line take the place of blanks, keeping every position.
std::u16string OnOneLine(std::u16string_view aText);

}  // namespace vettra
