/*
 * Checks how a single unknown word derives its key from its text, when the cached key is dropped,
 * and how it collects segments. The key decides which spellings count as one word, so these cases
 * fix the rule that a list of words builds on.
 */
#include "model/unknown_word.h"

#include <gtest/gtest.h>

namespace vettra {
namespace {

struct KeyCase {
  const char* name;
  std::u16string word;
  std::u16string key;
};

TEST(UnknownWord, KeyOf) {
  using namespace std::string_literals;
  // One lower-case letter makes the whole word lower case; without one the word is its own key.
  // The search for that letter ends at a zero character, but the lowering doesn't: "AB\0c" stays
  // as it is, while "Ab\0C" becomes "ab\0c".
  const KeyCase cases[] = {
      {"capitalised", u"Sofia", u"sofia"},
      {"lower", u"sofia", u"sofia"},
      {"mixed", u"SoFia", u"sofia"},
      {"all capitals keep their own key", u"SOFIA", u"SOFIA"},
      {"Cyrillic capitalised", u"София", u"софия"},
      {"Cyrillic capitals", u"СОФИЯ", u"СОФИЯ"},
      {"one lower letter lowers all", u"ЕС-то", u"ес-то"},
      {"digits", u"123", u"123"},
      {"empty", u"", u""},
      {"digits and capitals", u"A4", u"A4"},
      {"digits with a lower letter", u"4Gb", u"4gb"},
      {"punctuation", u"-.-", u"-.-"},
      {"lower letter without upper case", u"straße", u"straße"},
      {"title-case letter is not lower", u"\u01C5", u"\u01C5"},
      {"scan stops at a zero", u"AB\0c"s, u"AB\0c"s},
      {"whole word lowered past a zero", u"Ab\0C"s, u"ab\0c"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string key = TUnknownWord::KeyOf(c.word);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(key.size(), c.word.size());
  }
}

TEST(UnknownWord, KeyIsCachedAndForgottenWhenTheTextChanges) {
  TUnknownWord word(u"Sofia");
  EXPECT_EQ(word.Text(), u"Sofia");
  EXPECT_EQ(word.Key(), u"sofia");
  // The key was already computed above, so a stale cache would still answer "sofia" here.
  word.SetText(u"SOFIA");
  EXPECT_EQ(word.Text(), u"SOFIA");
  EXPECT_EQ(word.Key(), u"SOFIA");
  word.SetText(u"SOFIA");
  EXPECT_EQ(word.Key(), u"SOFIA");
}

TEST(UnknownWord, UpdateTextSwitchesToTheKeyOnlyForAnotherSpelling) {
  TUnknownWord word(u"Sofia");
  word.UpdateText(u"Sofia");
  EXPECT_EQ(word.Text(), u"Sofia");
  // Differs from "Sofia" but shares its key, so the text becomes that key and not the new
  // spelling.
  word.UpdateText(u"sOFIA");
  EXPECT_EQ(word.Text(), u"sofia");
  EXPECT_EQ(word.Key(), u"sofia");
}

TEST(UnknownWord, InstancesKeepOrderRepeatsAndNulls) {
  TSegmentData a(nullptr, u"", u"");
  TSegmentData b(nullptr, u"", u"");
  TUnknownWord word(u"дума");
  EXPECT_TRUE(word.Data().empty());
  word.Add(&a);
  word.Add(nullptr);
  word.Add(&b);
  word.Add(&a);
  EXPECT_EQ(word.Data(), (std::vector<const TSegmentData*>{&a, nullptr, &b, &a}));
}

}  // namespace
}  // namespace vettra
