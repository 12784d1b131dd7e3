/*
 * Pins the mapping between a set of speller options and the integer that represents it, and the
 * merging of a stored integer into current options. Option number n is bit n, twelve bits are
 * known, and anything above them is dropped on the way in. The tests go from single conversions
 * through full round trips to the set operations, and end with stored values that cover only some
 * of the bits.
 */
#include "model/speller_options.h"

#include <gtest/gtest.h>

namespace vettra {
namespace {

// Listed in bit order, from bit 0 to bit 11, so the whole set equals 0xFFF.
constexpr TVtSpellerOptions kAll{CVtsoExcludeWordsWithNumbers,
                                 CVtsoExcludeMixedCase,
                                 CVtsoExcludeSegmentsWithSimilarSource,
                                 CVtsoExcludeUppercaseWords,
                                 CVtsoExcludeUppercaseWordsInSource,
                                 CVtsoExcludeAbbreviations,
                                 CVtsoExcludeWordsInSource,
                                 CVtsoExcludeTechnicalTerms,
                                 CVtsoExcludeLatinWordsUnlikeSource,
                                 CVtsoExcludePrefixedForms,
                                 CVtsoExcludeSourceSpellings,
                                 CVtsoExcludeDerivedForms};

struct IntegerCase {
  const char* name;
  int32_t value;
  TVtSpellerOptions options;
};

// Covers both directions of doubt: a known bit must give its option, and an unknown one must give
// nothing. For example 0x1007 has bits 0, 1, 2 and 12, and only the first three become options.
// The default 0xFC7 leaves out bits 3, 4 and 5, the two uppercase options and the abbreviations.
// The value -1 shows that the sign bit does no harm.
TEST(SpellerOptions, IntegerToOptions) {
  const IntegerCase cases[] = {
      {"none", 0, {}},
      {"default set", 0xFC7, kDefaultSpellerOptions},
      {"bit 12 ignored",
       0x1007,
       {CVtsoExcludeWordsWithNumbers, CVtsoExcludeMixedCase,
        CVtsoExcludeSegmentsWithSimilarSource}},
      {"all twelve", 0xFFF, kAll},
      {"technical terms", 0x80, {CVtsoExcludeTechnicalTerms}},
      {"Latin words unlike the source", 0x100, {CVtsoExcludeLatinWordsUnlikeSource}},
      {"prefixed forms", 0x200, {CVtsoExcludePrefixedForms}},
      {"source spellings", 0x400, {CVtsoExcludeSourceSpellings}},
      {"derived forms", 0x800, {CVtsoExcludeDerivedForms}},
      {"words in source", 0x40, {CVtsoExcludeWordsInSource}},
      {"only higher bits", 0x7FFFF000, {}},
      {"all bits", -1, kAll},
      {"uppercase pair", 0x18, {CVtsoExcludeUppercaseWords, CVtsoExcludeUppercaseWordsInSource}},
      {"abbreviations", 0x20, {CVtsoExcludeAbbreviations}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IntegerToOptions(c.value), c.options);
  }
}

TEST(SpellerOptions, OptionsToIntegerSetsExactlyTheOptionBits) {
  EXPECT_EQ(OptionsToInteger(kDefaultSpellerOptions), 0xFC7);
  EXPECT_EQ(OptionsToInteger(kAll), 0xFFF);
  EXPECT_EQ(OptionsToInteger({}), 0);
  for (int i = 0; i < kVtSpellerOptionCount; ++i) {
    // Ties each option's number to its bit, so reordering the enumeration or inserting a value in
    // the middle would change what existing integers mean.
    EXPECT_EQ(OptionsToInteger({static_cast<TVtSpellerOption>(i)}), 1 << i) << i;
  }
  // Every set survives the round trip through its integer, and every value 0..4095 names a set.
  for (int32_t v = 0; v < 4096; ++v) {
    EXPECT_EQ(OptionsToInteger(IntegerToOptions(v)), v);
    EXPECT_EQ(IntegerToOptions(OptionsToInteger(IntegerToOptions(v))), IntegerToOptions(v));
  }
}

TEST(SpellerOptions, IncludeExcludeContains) {
  TVtSpellerOptions options;
  EXPECT_TRUE(options.Empty());
  options.Include(CVtsoExcludeAbbreviations);
  options.Include(CVtsoExcludeMixedCase);
  options.Include(CVtsoExcludeMixedCase);
  EXPECT_TRUE(options.Contains(CVtsoExcludeAbbreviations));
  EXPECT_TRUE(options.Contains(CVtsoExcludeMixedCase));
  EXPECT_FALSE(options.Contains(CVtsoExcludeWordsWithNumbers));
  // Bit 5 for abbreviations and bit 1 for mixed case give 0x20 + 0x02; including mixed case twice
  // leaves the same set.
  EXPECT_EQ(OptionsToInteger(options), 0x22);
  options.Exclude(CVtsoExcludeMixedCase);
  options.Exclude(CVtsoExcludeUppercaseWords);  // not in the set: no change
  EXPECT_EQ(options, TVtSpellerOptions{CVtsoExcludeAbbreviations});
  EXPECT_NE(options, kDefaultSpellerOptions);

  // A value outside the enumeration never reaches the stored bits.
  auto bogus = static_cast<TVtSpellerOption>(kVtSpellerOptionCount);
  // The count is one past the last option, so this value would be bit 12, 0x1000, if it were
  // accepted. Include ignores it without raising, and Contains answers false.
  options.Include(bogus);
  EXPECT_FALSE(options.Contains(bogus));
  EXPECT_EQ(OptionsToInteger(options), 0x20);
}

// A file written before the seventh option existed says it holds six bits: those are taken, the
// seventh and eighth keep what they were; a count of eight or more takes every bit from the file.
TEST(SpellerOptions, MergeSavedOptionsTakesOnlyTheStoredBits) {
  struct Row {
    const char* name;
    TVtSpellerOptions current;
    int32_t stored;
    int32_t bitCount;
    int32_t expected;
  };
  // The lowest bitCount bits come from the stored value and the rest from the current options.
  // With the default 0xFC7, stored 0x21 and six bits, the current part is 0xFC0 and the result
  // 0xFE1; with eight bits the current part is 0xF00 and the result 0xF21. Stored bits at or above
  // the count are ignored, a count of zero changes nothing, and a count of 13 still yields only
  // the twelve known bits.
  const Row rows[] = {
      {"six bits keep the new options on", kDefaultSpellerOptions, 0x21, 6, 0xFE1},
      {"six bits keep the new option off", {}, 0x21, 6, 0x21},
      {"six bits ignore a stray seventh bit", {}, 0x61, 6, 0x21},
      {"seven bits keep the later options on", kDefaultSpellerOptions, 0x21, 7, 0xFA1},
      {"seven bits ignore a stray eighth bit", {}, 0xA1, 7, 0x21},
      {"eight bits keep the ninth to twelfth on", kDefaultSpellerOptions, 0x21, 8, 0xF21},
      {"ten bits keep the eleventh and twelfth on", kDefaultSpellerOptions, 0x21, 10, 0xC21},
      {"twelve bits take them from the file", kDefaultSpellerOptions, 0x21, 12, 0x21},
      {"seven bits turn it on", {}, 0x41, 7, 0x41},
      {"more bits than known", {}, 0x1FC1, 13, 0xFC1},
      {"one bit", kAll, 0, 1, 0xFFE},
      {"no bits keep everything", kAll, 0, 0, 0xFFF},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(OptionsToInteger(MergeSavedOptions(row.current, row.stored, row.bitCount)),
              row.expected)
        << row.name;
  }
}

}  // namespace
}  // namespace vettra
