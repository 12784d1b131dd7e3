#pragma once

// Cyrillic words written with Latin letters that look the same (а and a, е and e): which letters
// they are, and the word spelt with Cyrillic letters only. The report and the review window use
// the same rules.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vettra::platform {

bool IsCyrillicLetter(char16_t aChar);
bool IsLatinLetter(char16_t aChar);

// The positions (from 0) of the Latin letters of a word that also holds Cyrillic letters; none
// for a word in one script.
std::vector<std::size_t> LatinLettersOfMixedWord(std::u16string_view aWord);

// The word with each Latin letter replaced by its Cyrillic look-alike; empty when a Latin letter
// has none.
std::u16string CyrillicSpelling(std::u16string_view aWord);

// A Latin letter that has a Cyrillic look-alike becomes it; any other character stays.
char16_t CyrillicLookalike(char16_t aChar);

}  // namespace vettra::platform
