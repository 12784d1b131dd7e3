/*
 * Checks a search for whole words in UTF-16 text, where a match counts only if neither
 * neighbouring character joins with it. The same text and word pairs run under both joining rules,
 * letters alone and letters with digits, since a digit next to the word decides differently in
 * each. The start position and the edges of the text have tests of their own.
 */
#include "platform/whole_word.h"

#include <gtest/gtest.h>

#include <string>

namespace vettra::platform {
namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

TEST(WholeWordTest, TheJoiningNeighboursDecide) {
  struct Row {
    const char* name;
    std::u16string_view text;
    std::u16string_view word;
    std::size_t letters;        // FindWholeWord with TWordJoins::Letters
    std::size_t lettersDigits;  // with TWordJoins::LettersAndDigits
  };
  // In "abc1 abc" the digit joins only under LettersAndDigits, so Letters answers 0, while the
  // other rule passes over that match and goes on to the one at 5.
  const Row rows[] = {
      {"alone", u"Sofia", u"Sofia", 0, 0},
      {"punctuation around", u"(Sofia).", u"Sofia", 1, 1},
      {"a digit before", u"2Sofia", u"Sofia", 1, kNone},
      {"a digit after", u"abc1 x", u"abc", 0, kNone},
      {"a later occurrence stands whole", u"abc1 abc", u"abc", 0, 5},
      {"inside a longer word", u"Sofianet", u"Sofia", kNone, kNone},
      {"Cyrillic letters join", u"котками котка", u"котка", 8, 8},
      {"case as written", u"SOFIA", u"Sofia", kNone, kNone},
      {"empty word", u"some text", u"", kNone, kNone},
      {"word longer than the text", u"ab", u"abc", kNone, kNone},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FindWholeWord(row.text, row.word, TWordJoins::Letters), row.letters) << row.name;
    EXPECT_EQ(FindWholeWord(row.text, row.word, TWordJoins::LettersAndDigits), row.lettersDigits)
        << row.name;
  }
}

TEST(WholeWordTest, ResumingOnePastAMatchFindsEveryOccurrence) {
  // "aa" stands whole neither at 0 nor at 1 of "aaa"; in "aa-aa" at 0 and at 3.
  EXPECT_EQ(FindWholeWord(u"aaa", u"aa", TWordJoins::Letters), kNone);
  EXPECT_EQ(FindWholeWord(u"aa-aa", u"aa", TWordJoins::Letters), 0u);
  // Starting at 1 skips the match at 0; the returned 3 still counts from the beginning of the
  // text, not from the start position.
  EXPECT_EQ(FindWholeWord(u"aa-aa", u"aa", TWordJoins::Letters, 1), 3u);
  EXPECT_EQ(FindWholeWord(u"aa-aa", u"aa", TWordJoins::Letters, 4), kNone);
}

TEST(WholeWordTest, StandsWholeAtTheEdgesOfTheText) {
  EXPECT_TRUE(StandsWhole(u"ab", 0, 2, TWordJoins::LettersAndDigits));
  EXPECT_FALSE(StandsWhole(u"ab1", 0, 2, TWordJoins::LettersAndDigits));
  EXPECT_TRUE(StandsWhole(u"ab1", 0, 2, TWordJoins::Letters));
  EXPECT_TRUE(IsAlphaNumeric(u'٣'));  // Arabic-Indic three: Nd
  EXPECT_FALSE(IsAlphaNumeric(u'_'));
}

}  // namespace
}  // namespace vettra::platform
