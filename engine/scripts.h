#pragma once

// Which scripts a word's letters are in. Latin words in a Bulgarian text are names and commands,
// a Latin letter inside a Cyrillic word is a typing error, and Greek letters or letter-like
// symbols (μс, kπ, ℤ) belong to formulas and units: the checker treats each apart.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vettra {

struct TScripts {
  bool Cyrillic = false;
  bool Latin = false;
  bool Symbolic = false;  // a Greek letter, the micro sign or a letter-like symbol
  bool Lower = false;     // a lower-case letter of any script

  bool Mixed() const { return Cyrillic && Latin; }
  bool LatinOnly() const { return Latin && !Cyrillic && !Symbolic; }
};

TScripts ScriptsOf(std::u16string_view aWord);

// The word with each Latin letter that looks like a Cyrillic one replaced by it; empty when a
// Latin letter has no Cyrillic twin.
std::u16string CyrillicSpelling(std::u16string_view aWord);

// The positions (from 0) of the Latin letters (a to z, A to Z) of a word that also holds
// Cyrillic letters (U+0400 to U+04FF); none for a word in one script. What the report names and
// the review window marks.
std::vector<std::size_t> LatinLettersOfMixedWord(std::u16string_view aWord);

// A Latin letter that has a Cyrillic look-alike becomes it; any other character stays.
char16_t CyrillicLookalike(char16_t aChar);

// Tokens of letters that no word is: runs of one letter, each two or more long, in any case (дд,
// гггг, ММДДччмм: date and number format codes), or two or more letters each beside its other
// case (nNнНхХ, yYдДщЩ: what a yes/no prompt's pattern accepts).
bool IsFormatCode(std::u16string_view aWord);

}  // namespace vettra
