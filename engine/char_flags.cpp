/*
 * Sorts UTF-16 code units into class bits and condenses a text span into one set of word flags.
 * BuildTable runs ClassOf over all 65536 units once for CharClassTable, and IsBreakChar and
 * ComputeCharFlags then only read that table. The flags steer the entity matcher, which chooses by
 * them which patterns to try.
 */
#include "engine/char_flags.h"

#include <unicode/uchar.h>

#include <array>

#include "engine/nxl_word.h"
#include "platform/text.h"

namespace vettra {

namespace char_class {

namespace {

uint16_t ClassOf(char16_t c) {
  uint16_t bits = 0;
  switch (platform::CharCategory(c)) {
    case U_LOWERCASE_LETTER:
      bits = kLower | kLetter;
      break;
    case U_UPPERCASE_LETTER:
      bits = kUpper | kLetter;
      break;
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      bits = kLetter;
      break;
    case U_DECIMAL_DIGIT_NUMBER:
      bits = kDecimal;
      break;
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
      bits = kPunctuation;
      break;
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
      bits = kSymbol;
      break;
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      bits = kSeparator;
      break;
    default:
      break;
  }
  // Underscore and middle dot stay punctuation but are no break, so the entity matcher's
  // endsAtBreak test refuses a match that stops in front of them.
  if ((bits & (kPunctuation | kSymbol)) != 0 && c != u'_' && c != u'\u00B7') bits |= kBreak;
  // Tab, line feed and U+0085 are control characters without a separator category, so they are
  // listed by code.
  if ((c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 ||
      (c > 0x00FF && (bits & kSeparator) != 0))
    bits |= kWhiteSpace;
  if (IsHexDigit(c)) bits |= kHexDigit;
  if (IsAsciiDigit(c)) bits |= kAsciiDigit;
  return bits;
}

}  // namespace

const uint16_t* BuildTable() {
  static std::array<uint16_t, 0x10000> table;
  // The counter is wider than char16_t, which would wrap at 0xFFFF and never end the loop.
  for (uint32_t c = 0; c < 0x10000; ++c) table[c] = ClassOf(static_cast<char16_t>(c));
  return table.data();
}

}  // namespace char_class

bool IsBreakChar(char16_t c) {
  return (CharClass(c) & char_class::kBreak) != 0;
}

void ComputeCharFlags(const char16_t* aStart, const char16_t* aEnd, uint16_t& aFlags,
                      const TNxLWordOwner* aWordList) {
  using W = TNxLWord;
  const uint16_t* table = CharClassTable();
  uint16_t flags = W::cfHexa;
  bool allDigits = true;
  for (const char16_t* p = aStart; p < aEnd; ++p) {
    const char16_t c = *p;
    const uint16_t cls = table[c];
    if (cls & char_class::kHexDigit)
      flags |= W::cfXDigit;
    else
      flags &= ~W::cfHexa;
    if (cls & char_class::kAsciiDigit) {
      flags |= W::cfDigit;
      continue;
    }
    allDigits = false;
    if (cls & char_class::kLower)
      flags |= W::cfLower;
    else if (cls & char_class::kUpper)
      flags |= (p == aStart) ? W::cfCapitalized : W::cfUpper;
    else if (cls & char_class::kPunctuation) {
      if (c != u'\u00B7') flags |= W::cfPunctuation;
    } else if (cls & char_class::kSeparator)
      flags |= W::cfSeparator;
    else if (cls & char_class::kSymbol)
      flags |= W::cfSymbol;
    else
      flags |= W::cfOther;
  }
  // Plain digits keep cfDigit alone: "12" ends as exactly the value that MatchEntityWithFlags
  // takes as a number at once, while "1F" keeps both hex flags. An empty span ends with no flags.
  if (allDigits) flags &= ~(W::cfHexa | W::cfXDigit);
  if (!(flags & W::cfHexa)) flags &= ~W::cfXDigit;
  if (aWordList != nullptr && aWordList->Options().Contains(opNonBreakableApostrophes) &&
      aEnd - aStart > 2 && (aStart[1] == u'\'' || aStart[1] == u'\u2019')) {
    // Only the units after the apostrophe count: "L'EAU" gets the flag, "L'Eau" does not.
    bool lower = false;
    for (const char16_t* p = aStart + 2; p < aEnd && !lower; ++p)
      lower = (table[*p] & char_class::kLower) != 0;
    if (!lower) flags |= W::cfUpperApostrophed;
  }
  aFlags = flags;
}

}  // namespace vettra
