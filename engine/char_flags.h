#pragma once

// Character classes of the tokenizer, by Unicode general category, per UTF-16 code unit. One
// table of 65536 entries answers every class with a single load, since these tests run for every
// character of every segment.

#include <cstdint>

namespace vettra {

namespace char_class {
inline constexpr uint16_t kLower = 0x0001;        // Ll
inline constexpr uint16_t kUpper = 0x0002;        // Lu
inline constexpr uint16_t kLetter = 0x0004;       // Lu, Ll, Lt, Lm, Lo
inline constexpr uint16_t kDecimal = 0x0008;      // Nd
inline constexpr uint16_t kPunctuation = 0x0010;  // Pc, Pd, Ps, Pe, Pi, Pf, Po
inline constexpr uint16_t kSymbol = 0x0020;       // Sm, Sc, Sk, So
inline constexpr uint16_t kSeparator = 0x0040;    // Zs, Zl, Zp
inline constexpr uint16_t kWhiteSpace = 0x0080;   // see IsWhiteSpaceChar
inline constexpr uint16_t kBreak = 0x0100;        // see IsBreakChar
inline constexpr uint16_t kHexDigit = 0x0200;     // 0-9, A-F, a-f
inline constexpr uint16_t kAsciiDigit = 0x0400;   // 0-9

// Built on first use from the platform's character database.
const uint16_t* BuildTable();
}  // namespace char_class

inline const uint16_t* CharClassTable() {
  static const uint16_t* const table = char_class::BuildTable();
  return table;
}

inline uint16_t CharClass(char16_t c) {
  return CharClassTable()[c];
}

inline bool IsAsciiDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
inline bool IsHexDigit(char16_t c) {
  return IsAsciiDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
inline bool IsAsciiLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
inline bool IsLetterChar(char16_t c) {
  return (CharClass(c) & char_class::kLetter) != 0;
}
inline bool IsLetterOrDigitChar(char16_t c) {
  return (CharClass(c) & (char_class::kLetter | char_class::kDecimal)) != 0;
}
inline bool IsLowerChar(char16_t c) {
  return (CharClass(c) & char_class::kLower) != 0;
}
inline bool IsUpperChar(char16_t c) {
  return (CharClass(c) & char_class::kUpper) != 0;
}
inline bool IsPunctuationChar(char16_t c) {
  return (CharClass(c) & char_class::kPunctuation) != 0;
}
inline bool IsSymbolChar(char16_t c) {
  return (CharClass(c) & char_class::kSymbol) != 0;
}
inline bool IsSeparatorChar(char16_t c) {
  return (CharClass(c) & char_class::kSeparator) != 0;
}
// U+0009..U+000D, U+0020, U+0085, U+00A0, and above U+00FF the separators (Zs, Zl, Zp).
inline bool IsWhiteSpaceChar(char16_t c) {
  return (CharClass(c) & char_class::kWhiteSpace) != 0;
}

}  // namespace vettra
