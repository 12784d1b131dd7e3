/*
 * Checks TNxLWordList against the slower TReferenceWordList by tokenizing the same pseudo-random
 * texts with both and comparing the tokens. Texts are glued together from fixed pieces, and
 * ExpectSame runs one text through both tokenizers with the same options and special-word list. A
 * second kind of check compares a reused TNxLWordList with a freshly built one. The generators
 * start from fixed seeds, so a failing text turns up again in the next run with the same library.
 * The piece tables and the special-word list are shared state that is only read.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/nxl_word_list.h"
#include "engine/special_word.h"
#include "platform/text.h"
#include "tests/tokenizer/reference_word_list.h"

namespace vettra {
namespace {

// Pieces that exercise every rule: entities, tags, brackets, escapes, apostrophes, special
// words and their near misses, and characters of every class.
const std::vector<std::u16string> kPieces = {
    u"a",
    u"Z",
    u"ab",
    u"Abc",
    u"ABC",
    u"aBc",
    u"x",
    u"etc",
    u"Dr",
    u"l",
    u"ca",
    u"\u0441\u043E\u0444\u0438\u044F",
    u"\u0421\u043E\u0444\u0438\u044F",
    u"\u0415\u0421",
    u"Sofia",
    u"SOFIA",
    u"New",
    u"New York",
    u"York",
    u"Yorker",
    u"3M",
    u"Debian",
    u"0",
    u"1",
    u"7",
    u"42",
    u"255",
    u"256",
    u"1995",
    u"0x1F",
    u"1e-3",
    u"1,234.5",
    u"3,14",
    u"1.000.000",
    u"2.5",
    u"2.1.3",
    u"10.4(2)",
    u"1.2.3.4",
    u"1.2.3.4/24",
    u"1.2.3.4/33",
    u" ",
    u"  ",
    u"\t",
    u"\n",
    u"\r\n",
    u"\u00A0",
    u"\u2003",
    u"\u000B",
    u".",
    u",",
    u";",
    u":",
    u"!",
    u"?",
    u"'",
    u"\u2019",
    u"\"",
    u"(",
    u")",
    u"[",
    u"]",
    u"{",
    u"}",
    u"<",
    u">",
    u"\u00AB",
    u"\u00BB",
    u"*",
    u"/",
    u"-",
    u"+",
    u"=",
    u"&",
    u"#",
    u"@",
    u"%",
    u"_",
    u"\u00B7",
    u"\u2013",
    u"\u2014",
    u"\u2026",
    u"...",
    u"\u201E",
    u"\u201C",
    u"\u2212",
    u"\u00B1",
    u"\u221E",
    u"<=",
    u"<>",
    u"==",
    u"$",
    u"\u20AC",
    u"^",
    u"|",
    u"~",
    u"\\",
    u"\\n",
    u"\\r",
    u"\\t",
    u"\\N",
    u"\\\\n",
    u"\\nThe",
    u"<b>",
    u"</b>",
    u"<br/>",
    u"<a href='x'>",
    u"<a b=\"&amp;\">",
    u"<a b='&x'>",
    u"<input disabled>",
    u"</a >",
    u"<ut>",
    u"</ut>",
    u"<1>",
    u"&amp;",
    u"&#233;",
    u"&#xE9;",
    u"&#XE9;",
    u"&;",
    u"http://x.org/a?b#c",
    u"ftp://[::1]:21/",
    u"mailto:a",
    u"a@b.c",
    u"www.x.org",
    u"www.",
    u"mail.",
    u"*.txt",
    u".txt",
    u"://",
    u"(*",
    u"*)",
    u"/*",
    u"*/",
    u"\u0301",
    u"\u01C5",
    u"\u02B0",
    u"\u0660",
    u"\U0001F600",
    std::u16string(1, char16_t(0xD83D)),
    std::u16string(1, char16_t(0xDE00)),
    u"\uFFFF",
    std::u16string(1, u'\0'),
};

// Draws the number of pieces first and then each piece, so an empty text is possible. Neighbours
// may fuse into something new: 1 followed by 42 reads as 142. Each draw moves the caller's
// generator on, so adding a piece to the table or a draw here changes the texts that follow.
std::u16string Generate(std::mt19937& rng, size_t maxPieces) {
  std::uniform_int_distribution<size_t> count(0, maxPieces);
  std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
  std::u16string text;
  for (size_t n = count(rng); n > 0; --n) text += kPieces[pick(rng)];
  return text;
}

// Built on the first call and kept for the whole run. The entries "a<b", "x y" and "ab. x" hold an
// angle bracket, a blank and a full stop, so a match can run across places where the scan would
// otherwise stop or split.
const TNxLSpecialWordList& Specials() {
  static const TNxLSpecialWordList list = [] {
    TNxLSpecialWordList l;
    l.LoadFromBytes(
        "Sofia\tCity\nNew York\tCity\nNew\tName\nNew York City\tCity\n3M\tProduct\n"
        "Debian\tProduct\na<b\tProduct\nx y\tName\nab. x\tName\n"
        "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F\tCity\n\xD0\x95\xD0\xA1\tAcronym\n",
        false);
    // The addendum has to come second, because a load with false replaces the entries already
    // there.
    l.LoadFromBytes("etc\nDr\n1995\n", true);
    return l;
  }();
  return list;
}

// The reference keeps a view of text, so text must stay alive until this call returns, which holds
// for a temporary argument too. A failed ASSERT_TRUE leaves this function only, so callers with
// loops have to test HasFatalFailure.
void ExpectSame(const std::u16string& text, TNxLWordListOptions options,
                const TNxLSpecialWordList* specials) {
  TNxLWordList fast(text, options, specials);
  TReferenceWordList slow(text, options, specials);
  ASSERT_TRUE(SameTokens(fast.Words(), slow.Words()))
      << "text: " << platform::Utf16ToUtf8(text) << "\noptions " << int(options.Bits())
      << (specials ? " with" : " without")
      << " special words\nfast: " << DescribeTokens(fast.Words())
      << "\nslow: " << DescribeTokens(slow.Words());
}

// Random texts of pieces, under every combination of the options, with and without the
// special-word list.
TEST(Equivalence, GeneratedTextsGiveTheReferenceTokens) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 6000; ++round) {
    // Rounds 0, 3, 6 and so on may take up to 60 pieces and the others up to 12, which makes 2,000
    // texts with the high limit and 4,000 with the low one.
    const std::u16string text = Generate(rng, round % 3 == 0 ? 60 : 12);
    // The three option bits give the values 0 to 7, so each text is compared 16 times.
    for (uint8_t bits = 0; bits < 8; ++bits) {
      ExpectSame(text, TNxLWordListOptions::FromBits(bits), nullptr);
      ExpectSame(text, TNxLWordListOptions::FromBits(bits), &Specials());
      if (HasFatalFailure()) return;
    }
  }
}

// The checker keeps one list per thread and tokenizes each segment into it: nothing of the
// text before may show in the next text's tokens.
TEST(Equivalence, AReusedListGivesTheTokensOfAFreshOne) {
  std::mt19937 rng(20261226);
  for (uint8_t bits = 0; bits < 8; ++bits) {
    const TNxLWordListOptions options = TNxLWordListOptions::FromBits(bits);
    // One list per option set serves 1,500 texts in a row, so leftovers of a long text would show
    // up in a shorter one after it.
    TNxLWordList reused(options);
    for (int round = 0; round < 1500; ++round) {
      const std::u16string text = Generate(rng, round % 3 == 0 ? 60 : 12);
      // Odd rounds use the list and even ones do not, so the reused object keeps switching between
      // the two. As every third round has the high limit, long texts come both without the list
      // (0, 6) and with it (3, 9).
      const TNxLSpecialWordList* specials = round % 2 ? &Specials() : nullptr;
      reused.FromSegment(text, options, specials);
      const TNxLWordList fresh(text, options, specials);
      ASSERT_TRUE(SameTokens(reused.Words(), fresh.Words()))
          << "text: " << platform::Utf16ToUtf8(text) << "\noptions " << int(bits)
          << "\nreused: " << DescribeTokens(reused.Words())
          << "\nfresh: " << DescribeTokens(fresh.Words());
    }
  }
}

// Long words without blanks, where splitting goes deepest.
TEST(Equivalence, LongWordsGiveTheReferenceTokens) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
  for (int round = 0; round < 100; ++round) {
    std::u16string text;
    while (text.size() < 400) {
      const std::u16string& piece = kPieces[pick(rng)];
      // A piece with one of these blanks, such as "New York", is dropped and another drawn. The
      // last piece may carry the text past 400 units.
      if (piece.find_first_of(u" \t\n\u00A0") == std::u16string::npos) text += piece;
    }
    ExpectSame(text, {}, &Specials());
    ExpectSame(text, {opNonBreakableApostrophes}, nullptr);
    // Enclosed, so that the inner part is split as a word of its own end.
    static const char16_t* const kWraps[][2] = {
        {u"(", u")"}, {u"(*", u"*)"}, {u"\"", u"\""}, {u"\u00AB", u"\u00BB"}, {u"[(", u")]"}};
    const auto& wrap = kWraps[round % 5];
    ExpectSame(wrap[0] + text + wrap[1], {}, &Specials());
    if (HasFatalFailure()) return;
  }
}

// Runs past 1,024 units are split in parts; built from words, addresses, numbers, versions,
// brackets and marks, and ending in a letter, they give the tokens of the whole run. (An "@"
// anywhere later in a run lets the e-mail reading take pieces far before it as addresses;
// parts do not look past their end for it, so no piece here holds one.)
TEST(Equivalence, RunsPastTheirPartLengthGiveTheReferenceTokens) {
  static const std::vector<std::u16string> kLongPieces = {u"\u0434\u0443\u043C\u0430",
                                                          u"word",
                                                          u",",
                                                          u".",
                                                          u";",
                                                          u":",
                                                          u"-",
                                                          u"!",
                                                          u"?",
                                                          u"(a)",
                                                          u"[b]",
                                                          u"\"c\"",
                                                          u"\u00ABd\u00BB",
                                                          u"\u2014",
                                                          u"\u2026",
                                                          u"|",
                                                          u"1,234.5",
                                                          u"2.1.3",
                                                          u"1.2.3.4",
                                                          u"0x1F",
                                                          u"&amp;",
                                                          u"*.txt",
                                                          u"http://example.org/a/b?c=d#e",

                                                          u"www.example.org",
                                                          u"\u00B7",
                                                          u"_",
                                                          u"'",
                                                          u"/"};
  std::mt19937 rng(1219);
  std::uniform_int_distribution<size_t> pick(0, kLongPieces.size() - 1);
  for (int round = 0; round < 100; ++round) {
    std::u16string text;
    // The minimum length goes from 1,100 in round 0 by steps of 250 to 2,850 in round 7 and then
    // starts again, so it is above 1,024 in each round.
    const size_t length = 1100 + 250 * static_cast<size_t>(round % 8);
    while (text.size() < length) text += kLongPieces[pick(rng)];
    text += u"z";
    // The blanks on both sides make the run a word inside the text, starting at position 2, rather
    // than the whole of it. No piece holds a backslash, so cleaning escapes leaves the text
    // unchanged.
    ExpectSame(u"a " + text + u" b", {opCleanAllRTFEscapedChars}, &Specials());
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vettra
