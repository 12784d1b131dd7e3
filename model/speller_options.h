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
};

inline constexpr int kVtSpellerOptionCount = 8;

// A set of options in one byte: bit i holds the option with ordinal i. Bits above the last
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
    if (IsValid(aOption)) FBits = static_cast<uint8_t>(FBits | Bit(aOption));
  }
  constexpr void Exclude(TVtSpellerOption aOption) {
    if (IsValid(aOption)) FBits = static_cast<uint8_t>(FBits & ~Bit(aOption));
  }
  constexpr bool Empty() const { return FBits == 0; }

  // The raw byte; FromBits drops the bits that name no option.
  constexpr uint8_t Bits() const { return FBits; }
  static constexpr TVtSpellerOptions FromBits(uint32_t aBits) {
    TVtSpellerOptions options;
    options.FBits = static_cast<uint8_t>(aBits & kAllBits);
    return options;
  }

  friend constexpr bool operator==(TVtSpellerOptions, TVtSpellerOptions) = default;

 private:
  static constexpr uint8_t kAllBits = (1u << kVtSpellerOptionCount) - 1;
  static constexpr bool IsValid(TVtSpellerOption aOption) {
    return aOption < kVtSpellerOptionCount;
  }
  static constexpr uint8_t Bit(TVtSpellerOption aOption) {
    return static_cast<uint8_t>(1u << aOption);
  }

  uint8_t FBits = 0;
};

static_assert(sizeof(TVtSpellerOptions) == 1);

// The set the spell-check function starts with (value 0xC7): untranslated names, commands and
// option letters that the target repeats from the source are no misspellings, nor are the words
// of the technical-terms list.
inline constexpr TVtSpellerOptions kDefaultSpellerOptions{
    CVtsoExcludeWordsWithNumbers, CVtsoExcludeMixedCase, CVtsoExcludeSegmentsWithSimilarSource,
    CVtsoExcludeWordsInSource, CVtsoExcludeTechnicalTerms};

// Bit i set exactly when option i is in the set; all other bits 0.
constexpr int32_t OptionsToInteger(TVtSpellerOptions aOptions) {
  return static_cast<int32_t>(aOptions.Bits());
}

// Option i exactly when bit i is set, for the eight options; higher bits are ignored.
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
