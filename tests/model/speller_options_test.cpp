#include "model/speller_options.h"

#include <gtest/gtest.h>

namespace vettra {
namespace {

constexpr TVtSpellerOptions kAll{CVtsoExcludeWordsWithNumbers,          CVtsoExcludeMixedCase,
                                 CVtsoExcludeSegmentsWithSimilarSource, CVtsoExcludeUppercaseWords,
                                 CVtsoExcludeUppercaseWordsInSource,    CVtsoExcludeAbbreviations};

struct IntegerCase {
  const char* name;
  int32_t value;
  TVtSpellerOptions options;
};

TEST(SpellerOptions, IntegerToOptions) {
  const IntegerCase cases[] = {
      {"none", 0, {}},
      {"default set", 7, kDefaultSpellerOptions},
      {"bit 6 ignored",
       0x47,
       {CVtsoExcludeWordsWithNumbers, CVtsoExcludeMixedCase,
        CVtsoExcludeSegmentsWithSimilarSource}},
      {"all six", 63, kAll},
      {"only higher bits", 0x7FFFFFC0, {}},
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
  EXPECT_EQ(OptionsToInteger(kDefaultSpellerOptions), 7);
  EXPECT_EQ(OptionsToInteger(kAll), 63);
  EXPECT_EQ(OptionsToInteger({}), 0);
  for (int i = 0; i < kVtSpellerOptionCount; ++i) {
    EXPECT_EQ(OptionsToInteger({static_cast<TVtSpellerOption>(i)}), 1 << i) << i;
  }
  // Every set survives the round trip through its integer, and every value 0..63 names a set.
  for (int32_t v = 0; v < 64; ++v) {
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
  EXPECT_EQ(OptionsToInteger(options), 0x22);
  options.Exclude(CVtsoExcludeMixedCase);
  options.Exclude(CVtsoExcludeUppercaseWords);  // not in the set: no change
  EXPECT_EQ(options, TVtSpellerOptions{CVtsoExcludeAbbreviations});
  EXPECT_NE(options, kDefaultSpellerOptions);

  // A value outside the enumeration never reaches the stored bits.
  auto bogus = static_cast<TVtSpellerOption>(7);
  options.Include(bogus);
  EXPECT_FALSE(options.Contains(bogus));
  EXPECT_EQ(OptionsToInteger(options), 0x20);
}

}  // namespace
}  // namespace vettra
