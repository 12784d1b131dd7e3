#pragma once

// The token record of the tokenizer: a span of a segment's text with a class and flags (or a
// code). Tokens do not own their text; they refer to it by position and length, and every
// operation that needs the characters takes the segment text the span belongs to.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vettra {

// Options of the tokenizer. Stored as one byte, bit n = option n (the bit values are part of
// what tokens and lists keep, so the enumerator values are fixed).
enum TNxLWordListOption : uint8_t {
  opCleanDetectedRTFEscapedChars = 0,
  opCleanAllRTFEscapedChars = 1,
  opNonBreakableApostrophes = 2,
};

class TNxLWordListOptions {
 public:
  constexpr TNxLWordListOptions() = default;
  constexpr TNxLWordListOptions(std::initializer_list<TNxLWordListOption> options) {
    for (TNxLWordListOption option : options) Include(option);
  }
  static constexpr TNxLWordListOptions FromBits(uint8_t bits) {
    TNxLWordListOptions options;
    options.bits_ = bits;
    return options;
  }

  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool Contains(TNxLWordListOption option) const { return (bits_ & (1u << option)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TNxLWordListOptions& Include(TNxLWordListOption option) {
    bits_ = static_cast<uint8_t>(bits_ | (1u << option));
    return *this;
  }
  constexpr TNxLWordListOptions& Exclude(TNxLWordListOption option) {
    bits_ = static_cast<uint8_t>(bits_ & ~(1u << option));
    return *this;
  }
  friend constexpr bool operator==(TNxLWordListOptions, TNxLWordListOptions) = default;

 private:
  uint8_t bits_ = 0;
};

// Past the end of a part of a long word run, up to the run's end: the first "@" (NextAt), the
// first "@" or "." (StopAt), and the first "@" or "." after NextAt (Decides); each null when
// there is none.
struct TNxLMailReach {
  const char16_t* PartEnd;
  const char16_t* NextAt;
  const char16_t* StopAt;
  const char16_t* Decides;
};

// What a token reads from the list that owns it: only the options. The tokenizer's list derives
// from this; tests use it on its own.
class TNxLWordOwner {
 public:
  constexpr TNxLWordOwner() = default;
  constexpr explicit TNxLWordOwner(TNxLWordListOptions options) : FOptions(options) {}

  const TNxLWordListOptions& Options() const { return FOptions; }

  // What the e-mail recogniser would find past the end of a span that ends at aEnd, when a word
  // run is split in parts and the span reaches the end of a part; null otherwise.
  const TNxLMailReach* MailReach(const char16_t* aEnd) const {
    return FMailReach && aEnd == FMailReach->PartEnd ? FMailReach : nullptr;
  }

 protected:
  TNxLWordListOptions FOptions;
  const TNxLMailReach* FMailReach = nullptr;
};

struct TNxLWord {
  enum TWordClass : uint8_t {
    wcUnknown = 0,  // never produced
    wcWhiteSpace = 1,
    wcWord = 2,
    wcTag = 3,
    wcNumber = 4,
    wcSymbol = 5,
    wcPunctuation = 6,
    wcOther = 7,
  };

  // FFlags of wcWhiteSpace tokens.
  static constexpr uint16_t wsSpace = 0x0001;    // U+0020
  static constexpr uint16_t wsTab = 0x0002;      // U+0009
  static constexpr uint16_t wsNewLine = 0x0004;  // U+000A, U+000D
  static constexpr uint16_t wsOther = 0x0008;    // any other character

  // FFlags of wcWord and wcNumber tokens: the character flags, plus Abbreviation and
  // UpperApostrophed that the tokenizer sets.
  static constexpr uint16_t cfCapitalized = 0x0001;  // first character uppercase
  static constexpr uint16_t cfUpper = 0x0002;        // uppercase after the first character
  static constexpr uint16_t cfLower = 0x0004;
  static constexpr uint16_t cfDigit = 0x0008;        // ASCII digit
  static constexpr uint16_t cfXDigit = 0x0010;       // hex digit, kept only together with cfHexa
  static constexpr uint16_t cfPunctuation = 0x0020;  // punctuation other than U+00B7
  static constexpr uint16_t cfSeparator = 0x0040;
  static constexpr uint16_t cfSymbol = 0x0080;
  static constexpr uint16_t cfHexa = 0x0100;  // all hex digits, not all ASCII digits
  static constexpr uint16_t cfAbbreviation = 0x0200;
  static constexpr uint16_t cfUpperApostrophed = 0x0400;
  static constexpr uint16_t cfOther = 0x0800;  // a character of no class above

  // FFlags of wcSymbol tokens: the code of a symbol-table entry (0: not exactly one entry).
  static constexpr uint16_t scNone = 0;
  static constexpr uint16_t scEqual = 1;           // "="
  static constexpr uint16_t scNotEqual = 2;        // "≠"
  static constexpr uint16_t scLess = 3;            // "<"
  static constexpr uint16_t scLessOrEqual = 4;     // "≤"
  static constexpr uint16_t scGreater = 5;         // ">"
  static constexpr uint16_t scGreaterOrEqual = 6;  // "≥"
  static constexpr uint16_t scAlmostEqual = 7;     // "≈"
  static constexpr uint16_t scIdentical = 8;       // "≡"
  static constexpr uint16_t scDivide = 9;          // "/"
  static constexpr uint16_t scMinus = 10;          // "-"
  static constexpr uint16_t scReversedNot = 11;    // "⌐"
  static constexpr uint16_t scPlusMinus = 12;      // "±"
  static constexpr uint16_t scInfinity = 13;       // "∞"
  static constexpr uint16_t scTimes = 14;          // "x"
  static constexpr uint16_t scPlus = 15;           // "+"
  static constexpr uint16_t scEllipsis = 16;       // "…"

  // FFlags of wcOther tokens: a code, not bits. 101..107 are the special-word types.
  static constexpr uint16_t ocNone = 0;  // special word without a type (addendum entries)
  static constexpr uint16_t ocIPv4 = 1;
  static constexpr uint16_t ocURI = 2;  // URIs, e-mail addresses, web hosts
  static constexpr uint16_t ocVersion = 3;
  static constexpr uint16_t ocFileName = 4;  // file mask "*.ext"
  static constexpr uint16_t ocExtension = 5;
  static constexpr uint16_t ocXMLEntity = 6;
  static constexpr uint16_t ocCountry = 101;
  static constexpr uint16_t ocRegion = 102;
  static constexpr uint16_t ocCity = 103;
  static constexpr uint16_t ocAcronym = 104;
  static constexpr uint16_t ocName = 105;
  static constexpr uint16_t ocOrganisation = 106;
  static constexpr uint16_t ocProduct = 107;

  // FExtraFlags, whatever the class.
  static constexpr uint16_t efParagraphEnd = 0x0001;  // end of a sentence

  const TNxLWordOwner* FWordList = nullptr;  // not owned; read only for its options
  int32_t FPos = 0;                          // 0-based position in the segment text
  int32_t FLen = 0;                          // length in UTF-16 code units
  TWordClass FClass = wcUnknown;
  uint16_t FFlags = 0;
  uint16_t FExtraFlags = 0;

  // Fills the span and class and clears FExtraFlags; FFlags is left at 0 for SetFlags or the
  // caller to fill.
  static TNxLWord Create(const TNxLWordOwner* aWordList, int32_t aPos, int32_t aLen,
                         TWordClass aClass) {
    TNxLWord word;
    word.FWordList = aWordList;
    word.FPos = aPos;
    word.FLen = aLen;
    word.FClass = aClass;
    return word;
  }

  // Recomputes FFlags (and for wcWord possibly FClass) from the span's characters in aSegment,
  // the text the span was taken from. Never allocates.
  void SetFlags(std::u16string_view aSegment);

  // The span's text, without copying; the span is clipped to aSegment.
  std::u16string_view TextView(std::u16string_view aSegment) const;
  // The span's text.
  std::u16string GetText(std::u16string_view aSegment) const;
  // Up to aLen characters of the span's text from the 1-based position aPos within the span;
  // a range beyond the span is clipped.
  std::u16string GetText(std::u16string_view aSegment, int32_t aPos, int32_t aLen) const;

  bool Breakable() const {
    return FLen > 1 && FClass == wcWord &&
           (FFlags & (cfPunctuation | cfSeparator | cfSymbol | cfOther)) != 0;
  }
  bool IsNormal() const {
    return FLen > 0 && FClass == wcWord &&
           (FFlags & (cfDigit | cfPunctuation | cfSeparator | cfSymbol | cfOther)) == 0;
  }
  bool IsNormalWithNumbers() const {
    return FLen > 0 && FClass == wcWord &&
           (FFlags & (cfPunctuation | cfSeparator | cfSymbol | cfOther)) == 0;
  }
  bool IsUpperCase() const {
    return FClass == wcWord && (FFlags & cfCapitalized) != 0 && (FFlags & cfLower) == 0;
  }
  bool IsAposUpperCase() const { return FClass == wcWord && (FFlags & cfUpperApostrophed) != 0; }
  bool IsMixedCase() const {
    return FClass == wcWord && (FFlags & cfLower) != 0 && (FFlags & (cfCapitalized | cfUpper)) != 0;
  }
  bool IsAbbreviation() const { return FClass == wcWord && (FFlags & cfAbbreviation) != 0; }

  // Diagnostics texts: "Word", "Capitalized+Lower" and the like.
  std::u16string ClassAsString() const;
  std::u16string FlagsAsString() const;
};

// The character flags of the span [aStart, aEnd) (cf… bits of TNxLWord). aWordList may be null
// (no options). Never allocates.
void ComputeCharFlags(const char16_t* aStart, const char16_t* aEnd, uint16_t& aFlags,
                      const TNxLWordOwner* aWordList);

// Punctuation and symbol characters break words, except U+005F LOW LINE and U+00B7 MIDDLE DOT.
bool IsBreakChar(char16_t c);

// Recognises an entity (number, IPv4 address, version, URI, e-mail address, web host, file
// mask, XML entity, extension, symbol) that starts at aStart and ends at or before aEnd. Returns
// its end, or aStart when there is none. aFlags always receives the character flags of the
// whole span; on success aClass and aFlags receive the entity's class and flags or code.
const char16_t* MatchEntity(const char16_t* aStart, const char16_t* aEnd,
                            TNxLWord::TWordClass& aClass, const TNxLWordOwner* aWordList,
                            uint16_t& aFlags);

}  // namespace vettra
