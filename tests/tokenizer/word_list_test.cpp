/*
 * Checks TNxLWordList, which splits a UTF-16 text into tokens that carry a position, length, class
 * and flags. Two table-driven suites turn the token list into a string, through Render or
 * RenderClasses, and compare it with the string in the row. The other tests check what a table
 * shows badly: that tokens cover a whole corpus, that one list can take new text, that runs over
 * 1,024 units stay whole where they must, and that a huge word needs little stack. Tests that use
 * special words share one list, which Specials() builds on first use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>

#include <pthread.h>

#include "engine/nxl_word_list.h"
#include "engine/special_word.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

using W = TNxLWord;
using platform::Utf16ToUtf8;

// "[text] Class flags" per token, " | " between; ParagraphEnd adds " PE". Control whitespace
// shows as \n, \t, \r.
std::string Render(const TNxLWordList& aList, std::u16string_view aText) {
  std::string out;
  char hex[8];
  // Tokens are printed in list order, which can differ from text order: for "in 1995. " the full
  // stop comes out after the trailing blank, because the list holds it last.
  for (const W& w : aList.Words()) {
    if (!out.empty()) out += " | ";
    std::string text;
    // Each UTF-16 unit is converted alone, so this works for characters of one unit, as all row
    // texts have. A surrogate pair would be converted as two halves.
    for (char16_t c : aText.substr(w.FPos, w.FLen)) {
      if (c == u'\n') {
        text += "\\n";
      } else if (c == u'\t') {
        text += "\\t";
      } else if (c == u'\r') {
        text += "\\r";
      } else {
        text += Utf16ToUtf8(std::u16string(1, c));
      }
    }
    // Four digits at least, padded with zeros, so the value 5 prints as 0005 and the expected
    // strings line up. The buffer has room for seven digits and the terminating null.
    std::snprintf(hex, sizeof hex, "%04x", w.FFlags);
    out += "[" + text + "] " + Utf16ToUtf8(w.ClassAsString()) + " " + hex;
    if (w.FExtraFlags & W::efParagraphEnd) out += " PE";
  }
  return out;
}

// The classes only, for longer sentences: "Word Space Punctuation ...".
std::string RenderClasses(const TNxLWordList& aList) {
  std::string out;
  for (const W& w : aList.Words()) {
    if (!out.empty()) out += ' ';
    // White space becomes a single underscore to keep long sentences readable: "a b" gives "Word _
    // Word".
    out += w.FClass == W::wcWhiteSpace ? std::string("_") : Utf16ToUtf8(w.ClassAsString());
  }
  return out;
}

const TNxLSpecialWordList& Specials() {
  // Built once, on the first call, and kept until the program ends, so the pointers the tests pass
  // to their lists stay valid throughout.
  static const TNxLSpecialWordList list = [] {
    TNxLSpecialWordList l;
    // The bytes are a UTF-8 byte order mark, then one entry per line: the text, a tab and its
    // class. The class shows in the flags of a match: 0067 for City, 0069 for Name, 006b for
    // Product. "New" and "New York" overlap on purpose: "New York today" takes the longer entry,
    // while "New Yorker" falls back to "New".
    l.LoadFromBytes(
        "\xEF\xBB\xBF"
        "Sofia\tCity\n"
        "New York\tCity\n"
        "New\tName\n"
        "3M\tProduct\n"
        "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F\tCity\n"                  // София
        "\xD0\x9F\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB4\xD0\xB8\xD0\xB2\tCity\n"  // Пловдив
        "\xD0\x95\xD0\xA1\tAcronym\n"                                       // ЕС
        "Debian\tProduct\n"
        "a<b\tProduct\n",
        false);
    return l;
  }();
  return list;
}

struct Row {
  // Becomes the last part of the GoogleTest test name, so it must be unique in its table and hold
  // only letters, digits and underscores.
  const char* name;
  std::u16string text;
  TNxLWordListOptions options;
  // True passes Specials() to the tokenizer, false passes a null pointer, which means no special
  // words.
  bool special;
  std::string expected;
};

// kRows copies these options while the program starts up. Objects of one source file are
// initialized in the order they are written, so the constants have to stand above the table.
const TNxLWordListOptions kNone{};
const TNxLWordListOptions kCleanAll{opCleanAllRTFEscapedChars};
const TNxLWordListOptions kCleanDetected{opCleanDetectedRTFEscapedChars};
const TNxLWordListOptions kApos{opNonBreakableApostrophes};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Row. Without it a failing test would print the row as raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class WordListRows : public ::testing::TestWithParam<Row> {};

TEST_P(WordListRows, GivesTheTokens) {
  const Row& row = GetParam();
  TNxLWordList list(row.text, row.options, row.special ? &Specials() : nullptr);
  // The same text goes to the tokenizer and to Render, since tokens hold only positions that
  // Render resolves against it.
  EXPECT_EQ(Render(list, row.text), row.expected);
}

// An expected string fixes the class, flags and PE mark of every token, so one changed flag bit
// fails each row that shows it. PE falls on the closing full stop in "Hello, world.", but on the
// blank after the full stop in "Dr. Smith", where a capital follows. A full stop can also join the
// word before it: "etc. and" gives [etc.], whereas "see etc." keeps [etc] and [.] apart.
const Row kRows[] = {
    {"Empty", u"", kNone, false, ""},
    {"HelloWorld", u"Hello, world.", kNone, false,
     "[Hello] Word 0005 | [,] Punctuation 0000 | [ ] WhiteSpace 0001 | [world] Word 0004 | "
     "[.] Punctuation 0000 PE"},
    {"CapitalAfterFullStopIsNoAbbreviation", u"Dr. Smith", kNone, false,
     "[Dr] Word 0005 | [.] Punctuation 0000 | [ ] WhiteSpace 0001 PE | [Smith] Word 0005"},
    {"AbbreviationBeforeLowerCase", u"etc. and", kNone, false,
     "[etc.] Word 0224 | [ ] WhiteSpace 0001 | [and] Word 0004"},
    {"AbbreviationNeedsTwoTokensAfter", u"see etc.", kNone, false,
     "[see] Word 0004 | [ ] WhiteSpace 0001 | [etc] Word 0004 | [.] Punctuation 0000 PE"},
    {"AbbreviationBeforeComma", u"ca., x", kNone, false,
     "[ca.] Word 0224 | [,] Punctuation 0000 | [ ] WhiteSpace 0001 | [x] Word 0004"},
    {"AbbreviationBeforeClosingBracketWithMoreText", u"(ca.) x", kNone, false,
     "[(] Punctuation 0000 | [ca.] Word 0224 | [)] Punctuation 0000 | [ ] WhiteSpace 0001 | "
     "[x] Word 0004"},
    {"NoAbbreviationBeforeFinalBracket", u"(ca.) ", kNone, false,
     "[(] Punctuation 0000 | [ca] Word 0114 | [.] Punctuation 0000 | [)] Punctuation 0000 | "
     "[ ] WhiteSpace 0001"},
    {"Tags", u"x<b>y</b>", kNone, false,
     "[x] Word 0004 | [<b>] Tag 0000 | [y] Word 0004 | [</b>] Tag 0000"},
    {"NoTagIsSplit", u"a<b", kNone, false, "[a] Word 0114 | [<] Symbol 0003 | [b] Word 0114"},
    {"TagWithAttributes", u"<a href=\"x&amp;y\" id='2'>go</a >", kNone, false,
     "[<a href=\"x&amp;y\" id='2'>] Tag 0000 | [go] Word 0004 | [</a >] Tag 0000"},
    {"EmptyElementTag", u"a<br/>b", kNone, false,
     "[a] Word 0114 | [<br/>] Tag 0000 | [b] Word 0114"},
    {"ValuelessAttributeIsNoTag", u"<input disabled>", kNone, false,
     "[<] Symbol 0003 | [input] Word 0004 | [ ] WhiteSpace 0001 | [disabled] Word 0004 | "
     "[>] Symbol 0005"},
    {"BadReferenceInValueIsNoTag", u"<a b='&x'>", kNone, false,
     "[<] Symbol 0003 | [a] Word 0114 | [ ] WhiteSpace 0001 | [b] Word 0114 | [=] Symbol 0001 | "
     "['] Punctuation 0000 | [&] Punctuation 0000 | [x] Word 0004 | ['] Punctuation 0000 | "
     "[>] Symbol 0005"},
    {"UtSectionIsOneTag", u"<ut>a b. <c></ut> d", kNone, false,
     "[<ut>a b. <c></ut>] Tag 0000 | [ ] WhiteSpace 0001 | [d] Word 0114"},
    {"UtInsideWord", u"ab<ut>x</ut>", kNone, false, "[ab] Word 0114 | [<ut>x</ut>] Tag 0000"},
    {"UnclosedUtRunsToTheEnd", u"a <ut>b c", kNone, false,
     "[a] Word 0114 | [ ] WhiteSpace 0001 | [<ut>b c] Tag 0000"},
    {"SpecialWordInBrackets", u"(Sofia)", kNone, true,
     "[(] Punctuation 0000 | [Sofia] Other 0067 | [)] Punctuation 0000"},
    {"MultiWordSpecialWord", u"in New York today", kNone, true,
     "[in] Word 0004 | [ ] WhiteSpace 0001 | [New York] Other 0067 | [ ] WhiteSpace 0001 | "
     "[today] Word 0004"},
    {"SpecialWordFollowedByLetterIsRefused", u"New Yorker", kNone, true,
     "[New] Other 0069 | [ ] WhiteSpace 0001 | [Yorker] Word 0005"},
    {"UpperCaseCopyMatches", u"SOFIA sofia", kNone, true,
     "[SOFIA] Other 0067 | [ ] WhiteSpace 0001 | [sofia] Word 0004"},
    {"SpecialWordBeforeAtOrSchemeIsRefused", u"Sofia@x.bg Sofia://x", kNone, true,
     "[Sofia@x.bg] Other 0002 | [ ] WhiteSpace 0001 | [Sofia://x] Other 0002"},
    {"DigitsBeforeTheLetterBelongToTheMatch", u"3M, Debian", kNone, true,
     "[3M] Other 006b | [,] Punctuation 0000 | [ ] WhiteSpace 0001 | [Debian] Other 006b"},
    {"WholeTokenAfterSplitting",
     u"\u0421\u043E\u0444\u0438\u044F/\u041F\u043B\u043E\u0432"
     u"\u0434\u0438\u0432",
     kNone, true,
     "[\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F] Other 0067 | [/] Symbol 0009 | "
     "[\xD0\x9F\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB4\xD0\xB8\xD0\xB2] Other 0067"},
    {"SpecialWordBeforeTag", u"Sofia<b>x</b>", kNone, true,
     "[Sofia] Other 0067 | [<b>] Tag 0000 | [x] Word 0004 | [</b>] Tag 0000"},
    // An entry holding '<' must not reach into the tag that follows.
    {"SpecialWordDoesNotOverlapTag", u"a<b>", kNone, true, "[a] Word 0114 | [<b>] Tag 0000"},
    {"WebHostIsNoSpecialWord", u"www.Sofia", kNone, true, "[www.Sofia] Other 0002"},
    {"FinalNumberLosesItsFullStop", u"in 1995.", kNone, false,
     "[in] Word 0004 | [ ] WhiteSpace 0001 | [1995] Number 0000 | [.] Punctuation 0000 PE"},
    {"FinalFullStopAfterTrailingBlank", u"in 1995. ", kNone, false,
     "[in] Word 0004 | [ ] WhiteSpace 0001 | [1995] Number 0000 | [ ] WhiteSpace 0001 | "
     "[.] Punctuation 0000 PE"},
    {"IPv4BeforeComma", u"1.2.3.4,", kNone, false, "[1.2.3.4] Other 0001 | [,] Punctuation 0000"},
    {"EscapeNotCleaned", u"Line\\nNext", kNone, false,
     "[Line] Word 0005 | [\\] Punctuation 0000 | [nNext] Word 0006"},
    {"EscapeCleanedWithCleanAll", u"Line\\nNext", kCleanAll, false,
     "[Line] Word 0005 | [\\n] WhiteSpace 0008 | [Next] Word 0005"},
    {"EscapeBeforeCapitalIsDetected", u"Line\\nNext", kCleanDetected, false,
     "[Line] Word 0005 | [\\n] WhiteSpace 0008 | [Next] Word 0005"},
    {"EscapeBeforeLowerCaseIsNotDetected", u"a\\nb", kCleanDetected, false,
     "[a] Word 0114 | [\\] Punctuation 0000 | [nb] Word 0004"},
    {"DoubledBackslashIsNoEscape", u"a\\\\nb", kCleanAll, false,
     "[a] Word 0114 | [\\] Punctuation 0000 | [\\] Punctuation 0000 | [nb] Word 0004"},
    {"ApostropheJoinsWithOption", u"l'ABC", kApos, false, "[l'ABC] Word 0426"},
    {"ApostropheSplitsWithoutOption", u"l'ABC", kNone, false,
     "[l] Word 0004 | ['] Punctuation 0000 | [ABC] Word 0113"},
    {"SeveralApostrophesJoin", u"rock\u2019n\u2019roll", kApos, false,
     "[rock\xE2\x80\x99n\xE2\x80\x99roll] Word 0024"},
    {"EnclosureOfOne", u"(a)", kNone, false,
     "[(] Punctuation 0000 | [a] Word 0114 | [)] Punctuation 0000"},
    {"EnclosureOfTwo", u"(ab)", kNone, false,
     "[(] Punctuation 0000 | [ab] Word 0114 | [)] Punctuation 0000"},
    {"EnclosureOfFour", u"(abcd)", kNone, false,
     "[(] Punctuation 0000 | [abcd] Word 0114 | [)] Punctuation 0000"},
    {"CommentEnclosure", u"(*ab*)", kNone, false,
     "[(] Punctuation 0000 | [*] Symbol 000e | [ab] Word 0114 | [*] Symbol 000e | "
     "[)] Punctuation 0000"},
    {"Guillemets", u"\u00ABword\u00BB", kNone, false,
     "[\xC2\xAB] Punctuation 0000 | [word] Word 0004 | [\xC2\xBB] Punctuation 0000"},
    {"LoneHyphenIsSymbol", u"a - b", kNone, false,
     "[a] Word 0114 | [ ] WhiteSpace 0001 | [-] Symbol 000a | [ ] WhiteSpace 0001 | "
     "[b] Word 0114"},
    {"LoneEnDashIsPunctuation", u"a \u2013 b", kNone, false,
     "[a] Word 0114 | [ ] WhiteSpace 0001 | [\xE2\x80\x93] Punctuation 0000 | "
     "[ ] WhiteSpace 0001 | [b] Word 0114"},
    {"EntityPrefixSplitOff", u"2.5,x", kNone, false,
     "[2.5] Number 0028 | [,] Punctuation 0000 | [x] Word 0004"},
    {"LeadingMarksBeforeEntity", u"(2.5.1", kNone, false,
     "[(] Punctuation 0000 | [2.5.1] Other 0003"},
    {"WhiteSpaceKinds", u"a\t \u00A0\nb", kNone, false,
     "[a] Word 0114 | [\\t \xC2\xA0\\n] WhiteSpace 000f | [b] Word 0114"},
    {"SentenceEndMarksLastBlank", u"Go.  Now", kNone, false,
     "[Go] Word 0005 | [.] Punctuation 0000 | [  ] WhiteSpace 0001 PE | [Now] Word 0005"},
    // A capital letter is a hex digit, so "A" has no Upper and takes the full stop.
    {"SingleCapitalIsAnAbbreviation", u"A.  b", kNone, false,
     "[A.] Word 0221 | [  ] WhiteSpace 0001 | [b] Word 0114"},
};

// Each row runs as its own test, for example Tokenizer/WordListRows.GivesTheTokens/Tags, which a
// test filter can select.
INSTANTIATE_TEST_SUITE_P(Tokenizer, WordListRows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Bulgarian targets of the kind the corpus holds, with the classes of their tokens.
struct SentenceRow {
  const char* name;
  const char* text;  // UTF-8
  // Class names in token order, separated by one blank, with an underscore for white space,
  // exactly as RenderClasses writes them.
  const char* classes;
};

void PrintTo(const SentenceRow& row, std::ostream* os) {
  *os << row.name;
}

class BulgarianSentences : public ::testing::TestWithParam<SentenceRow> {};

TEST_P(BulgarianSentences, GiveTheClasses) {
  // Token positions count UTF-16 units, so the UTF-8 text is converted before it is split.
  const std::u16string text = platform::Utf8ToUtf16(GetParam().text);
  // With this option a backslash and the letter n, as the corpus writes a line break, become one
  // white space token. That is the final underscore of the Placeholders row.
  TNxLWordList list(text, {opCleanAllRTFEscapedChars}, &Specials());
  EXPECT_EQ(RenderClasses(list), GetParam().classes);
}

// Some splits are easy to misjudge: "%sB" is Punctuation and Word, "--help" is two Symbols and a
// Word, "2.1.3" is one Other, and "1 000" is two Numbers with a blank between them.
const SentenceRow kSentences[] = {
    {"Placeholders", "Изтеглени %sB за %s (%sB/сек)\\n",
     "Word _ Punctuation Word _ Word _ Punctuation Word _ Punctuation Punctuation Word Symbol "
     "Word Punctuation _"},
    {"TypographicQuotes", "Вътрешна грешка, „Ordering“ не завърши",
     "Word _ Word Punctuation _ Punctuation Word Punctuation _ Word _ Word"},
    {"PackageNamesAndFullStop", "Инсталиране на нови пакети (пакет е libc6, а не libc6.deb).",
     "Word _ Word _ Word _ Word _ Punctuation Word _ Word _ Word Punctuation _ Word _ Word _ "
     "Word Other Punctuation Punctuation"},
    {"SpecialWordsInSentence", "Пакетите на Debian за ЕС са в София.",
     "Word _ Word _ Other _ Word _ Other _ Word _ Word _ Other Punctuation"},
    {"OptionAndVersion", "Използвайте --help за версия 2.1.3 и 1 000 байта.",
     "Word _ Symbol Symbol Word _ Word _ Word _ Other _ Word _ Number _ Number _ Word "
     "Punctuation"},
};

INSTANTIATE_TEST_SUITE_P(Tokenizer, BulgarianSentences, ::testing::ValuesIn(kSentences),
                         [](const auto& info) { return std::string(info.param.name); });

// The tokens cover the text: in order (but for the last one, which the trailing-punctuation
// pass may append), without gaps or overlaps, all of positive length.
void ExpectCover(const TNxLWordArray& aWords, size_t aLength) {
  // For each unit of the text, the index of the token that holds it, or -1 while none does. For "a
  // b" it ends as 0, 1, 2.
  std::vector<int> owner(aLength, -1);
  for (size_t i = 0; i < aWords.size(); ++i) {
    const W& w = aWords[i];
    // A failed ASSERT leaves only this function, so the caller goes on with its next text. Length
    // and start are checked first, because the cast to size_t below would turn a negative sum into
    // a huge number.
    ASSERT_GT(w.FLen, 0) << i;
    ASSERT_GE(w.FPos, 0) << i;
    ASSERT_LE(static_cast<size_t>(w.FPos + w.FLen), aLength) << i;
    for (int32_t p = w.FPos; p < w.FPos + w.FLen; ++p) {
      // A unit that already has an owner means two tokens overlap; the message names both.
      ASSERT_EQ(owner[p], -1) << "position " << p << " in tokens " << owner[p] << " and " << i;
      owner[p] = static_cast<int>(i);
    }
  }
  // A unit still at -1 lies in a gap between tokens.
  for (size_t p = 0; p < aLength; ++p) ASSERT_NE(owner[p], -1) << "position " << p;
}

TEST(WordList, CoversEveryCorpusTarget) {
  std::ifstream in(testing::CorpusDir() / "coreutils.po");
  ASSERT_TRUE(in) << "corpus missing";
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    // The prefix has 8 characters, so an empty msgstr line has 9 and is skipped. That also passes
    // over entries whose text starts on the next line, as the continuation lines lack the prefix.
    if (line.rfind("msgstr \"", 0) != 0 || line.size() < 10) continue;
    // Drops the 8 characters of the prefix and the closing quote: a line of 12 characters that
    // holds "abc" gives substr(8, 3). Escapes stay as they are in the file.
    const std::u16string text = platform::Utf8ToUtf16(line.substr(8, line.size() - 9));
    TNxLWordList list(text, {opCleanAllRTFEscapedChars}, &Specials());
    ExpectCover(list.Words(), text.size());
    ++checked;
  }
  // Keeps the test from passing without having checked much, for instance if the corpus came in
  // another layout and hardly a line matched.
  EXPECT_GT(checked, 100);
}

TEST(WordList, FromSegmentReplacesTheTokensAndKeepsTheOptions) {
  TNxLWordList list(u"l'ABC x", kApos, nullptr);
  // Three tokens prove that the apostrophe option is on: [l'ABC], the blank and [x]. Without it
  // the apostrophe would split the word and give five.
  ASSERT_EQ(list.Words().size(), 3u);
  // The escape option of this call does not change the apostrophe option of the list.
  list.FromSegment(u"l'X\\nY", kCleanAll, nullptr);
  const std::u16string text = u"l'X\\nY";
  // [l'X] shows that the apostrophe option from the constructor still holds, and [\n] that the
  // escape option of this call took effect.
  EXPECT_EQ(Render(list, text), "[l'X] Word 0426 | [\\n] WhiteSpace 0008 | [Y] Word 0001");
  // An empty text must clear the list rather than leave the tokens of the call before.
  list.FromSegment(u"", kNone, nullptr);
  EXPECT_TRUE(list.Words().empty());
}

TEST(WordList, TokensReferToTheirList) {
  TNxLWordList list(u"a b", kNone, nullptr);
  for (const W& w : list.Words()) EXPECT_EQ(w.FWordList, &list);
}

// A long address: the path of a documentation page, 1,219 units.
std::u16string LongAddress() {
  std::u16string url = u"https://docs.example.org/reference/documentation/index.html?";
  // Starts at 60 units and adds 25 a round, so it stops after 46 rounds at 1,210, the first length
  // not below 1,200.
  for (int i = 0; url.size() < 1200; ++i)
    url += u"section=reference&page=" + std::u16string(1, u'a' + i % 26) + u"&";
  url += u"lang=bg";
  // The text has 1,217 units here, so this cuts the last two, and the four of the fragment then
  // bring it to exactly 1,219.
  url.resize(1219 - 4);
  url += u"#top";
  return url;
}

// Word runs past 1,024 units are split in parts, but never inside an address, and never where
// no break character is.
TEST(WordList, LongRunsAreNotCutInsideAToken) {
  const std::u16string url = LongAddress();
  ASSERT_EQ(url.size(), 1219u);
  struct Case {
    const char* name;
    std::u16string before;
    std::u16string after;
  };
  // The cases differ in what touches the address. Blanks isolate it in the first, brackets extend
  // the run to 1,221 units in the second, and in the third the commas and colon before it offer
  // places to break, in a run of 1,232 units.
  for (const Case& c : {Case{"alone", u"виж ", u" тук"}, Case{"bracketed", u"виж (", u") тук"},
                        Case{"after words", u"виж,виж,виж:", u"\u00BB"}}) {
    SCOPED_TRACE(c.name);
    const std::u16string text = c.before + url + c.after;
    TNxLWordList list(text, kNone, nullptr);
    int addresses = 0;
    for (const W& w : list.Words()) {
      if (w.FClass == W::wcOther && w.FFlags == W::ocURI) {
        ++addresses;
        EXPECT_EQ(w.TextView(text), url);
      }
      // A Word token that starts within the address would be a piece cut out of it.
      EXPECT_FALSE(w.FClass == W::wcWord && w.FPos >= static_cast<int32_t>(c.before.size()) &&
                   w.FPos < static_cast<int32_t>(c.before.size() + url.size()))
          << platform::Utf16ToUtf8(w.TextView(text));
    }
    // Needed besides the check in the loop, which tests nothing if no token is recognized as an
    // address.
    EXPECT_EQ(addresses, 1);
  }

  // The run of 1,500 letters is over the limit but has no break character, so it must stay one
  // token: x, blank, letters, blank, y.
  const std::u16string letters = u"x " + std::u16string(1500, u'a') + u" y";
  TNxLWordList list(letters, kNone, nullptr);
  ASSERT_EQ(list.Words().size(), 5u);
  EXPECT_EQ(list.Words()[2].FLen, 1500);
}

// A word of a hundred thousand pieces splits without deep recursion: it runs on a thread with a
// small stack, where one frame per piece would overflow at once.
TEST(WordList, LongWordSplitsOnASmallStack) {
  // Neither character joins its neighbour, so the 100,000 units must give 100,000 tokens.
  std::u16string text;
  for (int i = 0; i < 50000; ++i) text += u"),";
  size_t count = 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 65,536 bytes for 100,000 pieces is less than one byte each, so recursion per piece cannot fit.
  pthread_attr_setstacksize(&attr, 64 * 1024);
  // Carries pointers to locals of the test through the single void pointer a thread function
  // takes. They stay valid because the thread is joined before the test returns.
  struct Job {
    const std::u16string* text;
    size_t* count;
  } job{&text, &count};
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  auto* j = static_cast<Job*>(arg);
                  // Building and destroying the list both happen on the small stack.
                  TNxLWordList list(*j->text, {}, nullptr);
                  *j->count = list.Words().size();
                  return nullptr;
                },
                &job),
            0);
  // The count may be read only after the join, which also makes the thread's write visible here.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(count, text.size());
}

}  // namespace
}  // namespace vettra
