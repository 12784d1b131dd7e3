#pragma once

// The exclusion options that steer the checker, stored one bit per option.

#include <cstdint>
#include <initializer_list>

namespace vettra {

enum TVtSpellerOption : uint8_t {
  CVtsoExcludeWordsWithNumbers = 0,
  CVtsoExcludeMixedCase,
  CVtsoExcludeSegmentsWithSimilarSource,
  CVtsoExcludeUppercaseWords,
  CVtsoExcludeUppercaseWordsInSource,
  CVtsoExcludeAbbreviations,
  CVtsoExcludeWordsInSource,
  CVtsoExcludeTechnicalTerms,
  // A Latin word is reported only when it is a near miss of a word of the source.
  CVtsoExcludeLatinWordsUnlikeSource,
  // A prefix such as под-, пре-, само- (не- only before an adjective or participle) before a
  // known word of four letters or more makes a known word.
  CVtsoExcludePrefixedForms,
  // A Cyrillic word that spells a Latin word of the source (Бруно for Bruno, УРЛ for URL), or an
  // UPPERCASE one standing where the source has an UPPERCASE placeholder (--domain=ОБЛАСТТЕКСТ
  // for --domain=TEXTDOMAIN).
  CVtsoExcludeSourceSpellings,
  // A regular derived form of a known word: a form of an -ирам verb or its -ация noun beside the
  // verb, the verbal noun or participle of an -ам verb beside its past participle, an -ност noun
  // beside its -ен adjective.
  CVtsoExcludeDerivedForms,
};

inline constexpr int kVtSpellerOptionCount = 12;

// A set of options in two bytes: bit i holds the option with ordinal i. Bits above the last
// option are never set, so two sets are equal exactly when they hold the same options.
class TVtSpellerOptions {
 public:
  constexpr TVtSpellerOptions() = default;
  constexpr TVtSpellerOptions(std::initializer_list<TVtSpellerOption> aOptions) {
    for (TVtSpellerOption option : aOptions) Include(option);
  }

  constexpr bool Contains(TVtSpellerOption aOption) const {
    return IsValid(aOption) && (FBits & Bit(aOption)) != 0;
  }
  constexpr void Include(TVtSpellerOption aOption) {
    if (IsValid(aOption)) FBits = static_cast<uint16_t>(FBits | Bit(aOption));
  }
  constexpr void Exclude(TVtSpellerOption aOption) {
    if (IsValid(aOption)) FBits = static_cast<uint16_t>(FBits & ~Bit(aOption));
  }
  constexpr bool Empty() const { return FBits == 0; }

  // The raw byte; FromBits drops the bits that name no option.
  constexpr uint16_t Bits() const { return FBits; }
  static constexpr TVtSpellerOptions FromBits(uint32_t aBits) {
    TVtSpellerOptions options;
    options.FBits = static_cast<uint16_t>(aBits & kAllBits);
    return options;
  }

  friend constexpr bool operator==(TVtSpellerOptions, TVtSpellerOptions) = default;

 private:
  static constexpr uint16_t kAllBits = (1u << kVtSpellerOptionCount) - 1;
  static constexpr bool IsValid(TVtSpellerOption aOption) {
    return aOption < kVtSpellerOptionCount;
  }
  static constexpr uint16_t Bit(TVtSpellerOption aOption) {
    return static_cast<uint16_t>(1u << aOption);
  }

  uint16_t FBits = 0;
};

static_assert(sizeof(TVtSpellerOptions) == 2);

// The set the spell-check function starts with (value 0xFC7): untranslated names, commands and
// option letters that the target repeats from the source are no misspellings, nor are the words
// of the technical-terms list, Latin words unlike the source's, prefixed and derived forms of
// known words and Cyrillic spellings of source words.
inline constexpr TVtSpellerOptions kDefaultSpellerOptions{CVtsoExcludeWordsWithNumbers,
                                                          CVtsoExcludeMixedCase,
                                                          CVtsoExcludeSegmentsWithSimilarSource,
                                                          CVtsoExcludeWordsInSource,
                                                          CVtsoExcludeTechnicalTerms,
                                                          CVtsoExcludeLatinWordsUnlikeSource,
                                                          CVtsoExcludePrefixedForms,
                                                          CVtsoExcludeSourceSpellings,
                                                          CVtsoExcludeDerivedForms};

// Bit i set exactly when option i is in the set; all other bits 0.
constexpr int32_t OptionsToInteger(TVtSpellerOptions aOptions) {
  return static_cast<int32_t>(aOptions.Bits());
}

// Option i exactly when bit i is set, for the twelve options; higher bits are ignored.
constexpr TVtSpellerOptions IntegerToOptions(int32_t aValue) {
  return TVtSpellerOptions::FromBits(static_cast<uint32_t>(aValue));
}

// Options saved by a version that knew only the first aBitCount options: those come from
// aStored, the ones it did not know keep their value in aCurrent.
constexpr TVtSpellerOptions MergeSavedOptions(TVtSpellerOptions aCurrent, int32_t aStored,
                                              int32_t aBitCount) {
  if (aBitCount <= 0) return aCurrent;
  if (aBitCount >= kVtSpellerOptionCount) return IntegerToOptions(aStored);
  const uint32_t known = (1u << aBitCount) - 1;
  return TVtSpellerOptions::FromBits((static_cast<uint32_t>(aStored) & known) |
                                     (aCurrent.Bits() & ~known));
}

}  // namespace vettra
