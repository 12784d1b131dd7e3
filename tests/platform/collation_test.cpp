#include "platform/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace vettra::platform
