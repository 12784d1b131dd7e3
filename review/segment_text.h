#pragma once

// Segment texts as the review window shows them. The host wraps the placeholders it protects
// in <ut>...</ut>, so that the checker passes over them; the user's file has no such markup,
// and the windows show the texts without it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vettra {

// The text without the protection markup: every <ut> that opens a section and the </ut> that
// closes it (a section runs to the end when nothing closes it), as the tokenizer reads them.
std::u16string ShownSegmentText(std::u16string_view aText);
// The same; aShownPositions receives, for every position 0 to aText.size() of aText, the
// position it has in the shown text (markup positions map to where the markup stood).
std::u16string ShownSegmentText(std::u16string_view aText, std::vector<int32_t>& aShownPositions);

struct TTextRange {
  int32_t Start;
  int32_t Length;
  bool operator==(const TTextRange&) const = default;
};

// Every occurrence of aWord in aText, ignoring case, with no letter right before or after it
// (digits and punctuation may touch it). Each search resumes one character after the previous
// match.
std::vector<TTextRange> WholeWordOccurrences(std::u16string_view aText, std::u16string_view aWord);

}  // namespace vettra
