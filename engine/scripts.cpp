/*
 * Sorts a word's letters by script and case, and swaps Latin letters for their Cyrillic
 * look-alikes. ScriptsOf makes one pass, trying cheap range tests before the character tables.
 * CyrillicSpelling and CyrillicLookalike share the twin strings, but for a letter without a twin
 * the first gives up the whole word and the second returns the letter.
 */
#include "engine/scripts.h"

#include "engine/char_flags.h"
#include "platform/text.h"

namespace vettra {

namespace {

// Latin letters and the Cyrillic letters they cannot be told from.
constexpr std::u16string_view kLatinTwins = u"aceopxyABCEHKMOPTX";
// Paired with kLatinTwins by index, so a letter added to one string needs its twin at the same
// place in the other.
constexpr std::u16string_view kCyrillicTwins = u"асеорхуАВСЕНКМОРТХ";

bool IsCyrillicRange(char16_t c) {
  return c >= u'\u0400' && c <= u'\u052F';
}
bool IsLatinRange(char16_t c) {
  return IsAsciiLetter(c) || (c >= u'\u00C0' && c <= u'\u024F') ||
         (c >= u'\u1E00' && c <= u'\u1EFF');
}
bool IsSymbolicLetter(char16_t c) {
  return c == u'\u00B5' || (c >= u'\u0370' && c <= u'\u03FF') ||
         (c >= u'\u1F00' && c <= u'\u1FFF') || (c >= u'\u2100' && c <= u'\u214F');
}

}  // namespace

TScripts ScriptsOf(std::u16string_view aWord) {
  TScripts scripts;
  for (const char16_t c : aWord) {
    // The basic Cyrillic and ASCII letters, nearly every letter met, without the tables.
    if (c >= u'\u0410' && c <= u'\u044F') {
      scripts.Cyrillic = true;
      scripts.Lower = scripts.Lower || c >= u'\u0430';
      continue;
    }
    if (IsAsciiLetter(c)) {
      scripts.Latin = true;
      scripts.Lower = scripts.Lower || c >= u'a';
      continue;
    }
    if (IsSymbolicLetter(c)) {
      // Letter-like symbols are symbols to the character database: checked before letters.
      scripts.Symbolic = true;
      // The case test is skipped too, so a lone µ leaves Lower false.
      continue;
    }
    if (!IsLetterChar(c)) continue;
    if (IsLowerChar(c)) scripts.Lower = true;
    if (IsCyrillicRange(c))
      scripts.Cyrillic = true;
    else if (IsLatinRange(c))
      scripts.Latin = true;
  }
  return scripts;
}

std::u16string CyrillicSpelling(std::u16string_view aWord) {
  std::u16string spelling(aWord);
  for (char16_t& c : spelling) {
    if (!IsAsciiLetter(c)) continue;
    const size_t twin = kLatinTwins.find(c);
    // "cop" becomes "сор", but "cat" gives an empty result at its t, since only the capital T has
    // a twin.
    if (twin == std::u16string_view::npos) return {};
    c = kCyrillicTwins[twin];
  }
  return spelling;
}

std::vector<std::size_t> LatinLettersOfMixedWord(std::u16string_view aWord) {
  std::vector<std::size_t> positions;
  bool cyrillic = false;
  for (const char16_t c : aWord) cyrillic = cyrillic || (c >= u'\u0400' && c <= u'\u04FF');
  if (!cyrillic) return positions;
  for (std::size_t i = 0; i < aWord.size(); ++i)
    if (IsAsciiLetter(aWord[i])) positions.push_back(i);
  return positions;
}

char16_t CyrillicLookalike(char16_t aChar) {
  const size_t twin = kLatinTwins.find(aChar);
  return twin == std::u16string_view::npos ? aChar : kCyrillicTwins[twin];
}

bool IsFormatCode(std::u16string_view aWord) {
  const size_t n = aWord.size();
  if (n < 2 || !IsLetterChar(aWord[0])) return false;
  auto lower = [&](size_t i) { return platform::ToLowerInvariant(aWord[i]); };
  // Most words fail at their first letter.
  bool runs = true;
  for (size_t i = 0; i < n && runs;) {
    size_t end = i + 1;
    while (end < n && lower(end) == lower(i)) ++end;
    // Case is ignored, so Дд is one run. ДДммгггг has runs of 2, 2 and 4 and passes; ддм fails at
    // its last run of 1.
    runs = end - i >= 2;
    i = end;
  }
  bool pairs = !runs && n >= 4 && n % 2 == 0;
  for (size_t i = 0; i < n && pairs; i += 2)
    pairs = aWord[i] != aWord[i + 1] && lower(i) == lower(i + 1);
  if (!runs && !pairs) return false;
  // Runs are counted over any characters and only the first was tested as a letter, so дд11 is
  // refused here.
  for (const char16_t c : aWord)
    if (!IsLetterChar(c)) return false;
  return true;
}

}  // namespace vettra
