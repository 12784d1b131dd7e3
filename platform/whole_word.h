#pragma once

// "Does this word stand whole in this text": the one search for a word that is not a piece of a
// longer one. Callers differ only in what joins a match to its neighbours, which they name.

#include <cstddef>
#include <string_view>

namespace vettra::platform {

// A letter or a decimal digit (Unicode categories L* and Nd).
bool IsAlphaNumeric(char16_t c);

// The neighbours that make a match part of a longer word: letters only (digits and punctuation
// are boundaries), or letters and digits.
enum class TWordJoins { Letters, LettersAndDigits };

// Whether the aLength characters at aAt have no joining neighbour on either side.
bool StandsWhole(std::u16string_view aText, std::size_t aAt, std::size_t aLength,
                 TWordJoins aJoins);

// The first occurrence of aWord at or after aFrom that stands whole, compared as written;
// npos when there is none or aWord is empty. Occurrences may overlap: resume at one past a match.
std::size_t FindWholeWord(std::u16string_view aText, std::u16string_view aWord, TWordJoins aJoins,
                          std::size_t aFrom = 0);

}  // namespace vettra::platform
