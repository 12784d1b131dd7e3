/*
 * Searches for a word and accepts the first match whose neighbours do not join it, by the rule the
 * caller picks.
 */
#include "platform/whole_word.h"

#include "platform/text.h"

namespace vettra::platform {

bool IsAlphaNumeric(char16_t c) {
  return IsLetter(c) || IsDecimalDigit(c);
}

bool StandsWhole(std::u16string_view aText, std::size_t aAt, std::size_t aLength,
                 TWordJoins aJoins) {
  const auto joins = [aJoins](char16_t c) {
    return aJoins == TWordJoins::Letters ? IsLetter(c) : IsAlphaNumeric(c);
  };
  const std::size_t end = aAt + aLength;
  // Either edge of the text counts as a boundary.
  return (aAt == 0 || !joins(aText[aAt - 1])) && (end >= aText.size() || !joins(aText[end]));
}

std::size_t FindWholeWord(std::u16string_view aText, std::u16string_view aWord, TWordJoins aJoins,
                          std::size_t aFrom) {
  if (aWord.empty()) return std::u16string_view::npos;
  // Steps by one, not by the word's length: for "a-a" in "xa-a-a" the match at 1 fails on x, and
  // the whole one at 3 overlaps it.
  for (std::size_t at = aText.find(aWord, aFrom); at != std::u16string_view::npos;
       at = aText.find(aWord, at + 1)) {
    if (StandsWhole(aText, at, aWord.size(), aJoins)) return at;
  }
  return std::u16string_view::npos;
}

}  // namespace vettra::platform
