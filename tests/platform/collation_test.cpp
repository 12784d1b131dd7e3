#include "platform/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace vettra::platform {
namespace {

TEST(CollationTest, CaseSensitiveAndLocaleAware) {
  EXPECT_NE(CollateCompare(u"sofia", u"Sofia"), 0);
  EXPECT_NE(CollateCompare(u"софия", u"София"), 0);
  EXPECT_EQ(CollateCompare(u"софия", u"софия"), 0);
  // Letters, not code points: "é" sorts with "e", before "f".
  EXPECT_LT(CollateCompare(u"école", u"fable"), 0);
}

TEST(CollationTest, SortKeysOrderAsCompare) {
  std::vector<std::u16string> words = {u"юг",  u"Ябълка", u"apple", u"Zebra", u"ёж",
                                       u"абв", u"Абв",    u"123",   u"zebra", u"яке"};
  std::vector<std::u16string> byCompare = words, byKey = words;
  std::sort(byCompare.begin(), byCompare.end(),
            [](const auto& a, const auto& b) { return CollateCompare(a, b) < 0; });
  std::sort(byKey.begin(), byKey.end(),
            [](const auto& a, const auto& b) { return CollationSortKey(a) < CollationSortKey(b); });
  EXPECT_EQ(byCompare, byKey);
  // Cyrillic keys stay together and in alphabet order, on one side of the Latin ones.
  auto pos = [&](const std::u16string& w) {
    return std::find(byKey.begin(), byKey.end(), w) - byKey.begin();
  };
  EXPECT_LT(pos(u"абв"), pos(u"юг"));
  EXPECT_LT(pos(u"юг"), pos(u"яке"));
  EXPECT_LT(pos(u"apple"), pos(u"zebra"));
  EXPECT_TRUE((pos(u"zebra") < pos(u"абв")) == (pos(u"apple") < pos(u"яке")));
}

// The collator is made once per process from the environment; this program runs in the C.UTF-8
// locale or another real one, never with a code-point order for ASCII.
TEST(CollationTest, NoCodePointOrderForLatinLetters) {
  EXPECT_LT(CollateCompare(u"apple", u"Banana"), 0);
  EXPECT_LT(CollateCompare(u"sofia", u"Sofia"), 0);  // lower case first, as the locales do
  EXPECT_LT(CollateCompare(u"Sofia", u"TCP"), 0);
}

struct LocaleCase {
  const char* name;
  const char* all;
  const char* collate;
  const char* lang;
  const char* expected;
};

class CollationLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

// The collating locale is chosen as the C library chooses it.
TEST_P(CollationLocaleTest, FollowsTheEnvironment) {
  const LocaleCase& c = GetParam();
  testing::ScopedEnv all("LC_ALL", c.all);
  testing::ScopedEnv collate("LC_COLLATE", c.collate);
  testing::ScopedEnv lang("LANG", c.lang);
  EXPECT_EQ(CollationLocaleName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollationLocaleTest,
    ::testing::Values(
        LocaleCase{"CollateBeforeLang", nullptr, "bg_BG.UTF-8", "en_US.UTF-8", "bg_BG"},
        LocaleCase{"AllBeforeCollate", "de_DE.UTF-8", "bg_BG.UTF-8", "en_US.UTF-8", "de_DE"},
        LocaleCase{"EmptyIsUnset", "", "", "bg_BG.utf8@cyrillic", "bg_BG"},
        LocaleCase{"LangAlone", nullptr, nullptr, "en_GB", "en_GB"},
        LocaleCase{"CIsNeutral", nullptr, "C.UTF-8", "bg_BG.UTF-8", ""},
        LocaleCase{"PosixIsNeutral", "POSIX", nullptr, nullptr, ""},
        LocaleCase{"NoneIsNeutral", nullptr, nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CollationTest, ListsFollowLcCollate) {
  {
    testing::ScopedEnv all("LC_ALL", nullptr);
    testing::ScopedEnv collate("LC_COLLATE", "bg_BG.UTF-8");
    testing::ScopedEnv lang("LANG", "en_US.UTF-8");
    ResetCollator();
    EXPECT_LT(CollateCompare(u"ябълка", u"apple"), 0) << "Cyrillic first, as in Bulgarian";
    testing::ScopedEnv english("LC_COLLATE", "en_US.UTF-8");
    ResetCollator();
    EXPECT_GT(CollateCompare(u"ябълка", u"apple"), 0);
  }
  ResetCollator();
}

}  // namespace
}  // namespace vettra::platform
