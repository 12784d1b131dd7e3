/*
 * Finds Latin letters in words that also hold Cyrillic ones, and swaps them for look-alikes
 * through two parallel tables. The functions keep no state, and each replacement is one unit for
 * one unit, so positions found in a word also fit its respelling.
 */
#include "platform/mixed_script.h"

#include <algorithm>

namespace vettra::platform {
namespace {

// Latin letters and the Cyrillic letters they cannot be told from.
constexpr std::u16string_view kLatinTwins = u"aceopxyABCEHKMOPTX";
// Same order and length as kLatinTwins, since an index found there is used here: p is at 4 in
// both.
constexpr std::u16string_view kCyrillicTwins = u"асеорхуАВСЕНКМОРТХ";

}  // namespace

bool IsCyrillicLetter(char16_t aChar) {
  return aChar >= u'\u0400' && aChar <= u'\u04FF';
}

bool IsLatinLetter(char16_t aChar) {
  return (aChar >= u'a' && aChar <= u'z') || (aChar >= u'A' && aChar <= u'Z');
}

std::vector<std::size_t> LatinLettersOfMixedWord(std::u16string_view aWord) {
  std::vector<std::size_t> positions;
  if (std::none_of(aWord.begin(), aWord.end(), IsCyrillicLetter)) return positions;
  for (std::size_t i = 0; i < aWord.size(); ++i)
    if (IsLatinLetter(aWord[i])) positions.push_back(i);
  return positions;
}

std::u16string CyrillicSpelling(std::u16string_view aWord) {
  std::u16string spelling(aWord);
  for (char16_t& c : spelling) {
    if (!IsLatinLetter(c)) continue;
    const std::size_t twin = kLatinTwins.find(c);
    // One letter without a twin, such as d, gives up the whole word rather than leaving it half
    // converted.
    if (twin == std::u16string_view::npos) return {};
    c = kCyrillicTwins[twin];
  }
  return spelling;
}

char16_t CyrillicLookalike(char16_t aChar) {
  const std::size_t twin = kLatinTwins.find(aChar);
  return twin == std::u16string_view::npos ? aChar : kCyrillicTwins[twin];
}

}  // namespace vettra::platform
