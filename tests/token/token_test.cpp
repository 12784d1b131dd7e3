// Character classes, character flags, predicates and the diagnostics texts of the token record.

#include <gtest/gtest.h>

#include "engine/char_flags.h"
#include "engine/nxl_word.h"
#include "tests/token/token_test_support.h"

namespace vettra::token_test {
namespace {

using W = TNxLWord;

// ---------------------------------------------------------------------------------------------
// Character classes

struct CharClassRow {
  // Becomes part of the test name through RowName, so it must be unique in its table and use only
  // characters GoogleTest accepts in names.
  std::string name;
  char16_t c;
  // Rows fill these by position and all nine have the same type: reordering them compiles but
  // silently shifts every expectation. Keep the order equal to the column header of the table.
  bool whiteSpace, breakChar, letter, letterOrDigit, upper, lower, punctuation, symbol, separator;
};

class CharClassTest : public ::testing::TestWithParam<CharClassRow> {};

// Asks all nine classifiers about a single UTF-16 code unit. The checks are EXPECT, not ASSERT, so
// one run shows every class that is wrong for the character.
TEST_P(CharClassTest, Classes) {
  const CharClassRow& row = GetParam();
  // Adds the character to each failure message below, which otherwise names only the class.
  SCOPED_TRACE(Show(std::u16string(1, row.c)));
  // Wider than separator: tab, vertical tab, carriage return and U+0085 are whitespace but not
  // separators, while the space, U+00A0 and U+2028 are both. U+200B and U+001F are neither.
  EXPECT_EQ(IsWhiteSpaceChar(row.c), row.whiteSpace) << "whitespace";
  // The break characters in the table are punctuation or symbols, but not all punctuation breaks:
  // the low line and U+00B7 are punctuation that may stand inside a word. Whitespace answers false
  // here, so a caller looking for word ends has to test both.
  EXPECT_EQ(IsBreakChar(row.c), row.breakChar) << "break";
  // Letter does not imply a case: the titlecase U+01C5 and the modifier letter U+02B0 are letters
  // that are neither upper nor lower.
  EXPECT_EQ(IsLetterChar(row.c), row.letter) << "letter";
  // Accepts digits outside ASCII, such as U+0663, whereas ComputeCharFlags reports such digits as
  // cfOther and not as cfDigit.
  EXPECT_EQ(IsLetterOrDigitChar(row.c), row.letterOrDigit) << "letter or digit";
  EXPECT_EQ(IsUpperChar(row.c), row.upper) << "upper";
  EXPECT_EQ(IsLowerChar(row.c), row.lower) << "lower";
  EXPECT_EQ(IsPunctuationChar(row.c), row.punctuation) << "punctuation";
  EXPECT_EQ(IsSymbolChar(row.c), row.symbol) << "symbol";
  EXPECT_EQ(IsSeparatorChar(row.c), row.separator) << "separator";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Chars, CharClassTest, ::testing::Values(
  //            name               char     white  break  letter l/d    upper  lower  punct  symbol sep
  CharClassRow{"LatinUpper",       u'A',    false, false, true,  true,  true,  false, false, false, false},
  CharClassRow{"LatinLower",       u'z',    false, false, true,  true,  false, true,  false, false, false},
  CharClassRow{"CyrillicUpper",    u'Б',    false, false, true,  true,  true,  false, false, false, false},
  CharClassRow{"CyrillicLower",    u'ъ',    false, false, true,  true,  false, true,  false, false, false},
  CharClassRow{"Titlecase",        u'\u01C5', false, false, true, true, false, false, false, false, false},
  CharClassRow{"ModifierLetter",   u'\u02B0', false, false, true, true, false, false, false, false, false},
  CharClassRow{"AsciiDigit",       u'7',    false, false, false, true,  false, false, false, false, false},
  CharClassRow{"ArabicIndicDigit", u'\u0663', false, false, false, true, false, false, false, false, false},
  CharClassRow{"LowLine",          u'_',    false, false, false, false, false, false, true,  false, false},
  CharClassRow{"MiddleDot",        u'\u00B7', false, false, false, false, false, false, true, false, false},
  CharClassRow{"FullStop",         u'.',    false, true,  false, false, false, false, true,  false, false},
  CharClassRow{"HyphenMinus",      u'-',    false, true,  false, false, false, false, true,  false, false},
  CharClassRow{"EnDash",           u'\u2013', false, true, false, false, false, false, true, false, false},
  CharClassRow{"Guillemet",        u'\u00AB', false, true, false, false, false, false, true, false, false},
  CharClassRow{"Plus",             u'+',    false, true,  false, false, false, false, false, true,  false},
  CharClassRow{"Euro",             u'\u20AC', false, true, false, false, false, false, false, true, false},
  CharClassRow{"Grave",            u'`',    false, true,  false, false, false, false, false, true,  false},
  CharClassRow{"Space",            u' ',    true,  false, false, false, false, false, false, false, true},
  CharClassRow{"Tab",              u'\t',   true,  false, false, false, false, false, false, false, false},
  CharClassRow{"VerticalTab",      u'\v',   true,  false, false, false, false, false, false, false, false},
  CharClassRow{"CarriageReturn",   u'\r',   true,  false, false, false, false, false, false, false, false},
  CharClassRow{"NextLine",         u'\u0085', true, false, false, false, false, false, false, false, false},
  CharClassRow{"NoBreakSpace",     u'\u00A0', true, false, false, false, false, false, false, false, true},
  CharClassRow{"EmSpace",          u'\u2003', true, false, false, false, false, false, false, false, true},
  CharClassRow{"LineSeparator",    u'\u2028', true, false, false, false, false, false, false, false, true},
  CharClassRow{"InfoSeparator",    u'\u001F', false, false, false, false, false, false, false, false, false},
  CharClassRow{"ZeroWidthSpace",   u'\u200B', false, false, false, false, false, false, false, false, false},
  CharClassRow{"CombiningGrave",   u'\u0300', false, false, false, false, false, false, false, false, false},
  CharClassRow{"LoneSurrogate",    char16_t(0xD800), false, false, false, false, false, false, false, false, false},
  CharClassRow{"Unassigned",       u'\u0378', false, false, false, false, false, false, false, false, false}),
  RowName<CharClassRow>);
// clang-format on

// ---------------------------------------------------------------------------------------------
// ComputeCharFlags

struct CharFlagsRow {
  std::string name;
  // Held as raw code units, so a row can contain a lone surrogate, which is expected to set
  // cfOther.
  std::u16string text;
  // Not owned. It supplies the options; null is allowed and acts like an owner without options, so
  // "l'ABC" gives 0x0026 in both cases.
  const TNxLWordOwner* owner;
  // The sum of the cf bits. For example 0x0113 for "CAFE" is cfHexa 0x0100, cfXDigit 0x0010,
  // cfUpper 0x0002 and cfCapitalized 0x0001.
  uint16_t flags;
};

// An upper-case first character sets cfCapitalized and later ones set cfUpper, so "Word" has only
// the former and "XYZ" has both. cfXDigit and cfHexa come together, when the whole span is
// hexadecimal and has at least one letter: "1A" gets them, while "12345", "fag" and "dead-beef" do
// not.
class CharFlagsTest : public ::testing::TestWithParam<CharFlagsRow> {};

// With the kApostrophes owner, cfUpperApostrophed is added when an apostrophe is the second
// character and a rest without lower-case letters follows. "l'ABC" goes from 0x0026 to 0x0426 and
// "d'1" gives 0x042C, but "l'Abc", "l'" and "ab'C" stay without the bit.
TEST_P(CharFlagsTest, Flags) {
  const CharFlagsRow& row = GetParam();
  // Starts with every bit set, so a bit that the function fails to clear shows up. The empty text
  // must bring it down to 0x0000.
  uint16_t flags = 0xFFFF;
  ComputeCharFlags(row.text.data(), row.text.data() + row.text.size(), flags, row.owner);
  // Compared as hexadecimal text so that a failure prints in the same notation as the table.
  EXPECT_EQ(Hex(flags), Hex(row.flags)) << Show(row.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Spans, CharFlagsTest, ::testing::Values(
  CharFlagsRow{"Empty",                u"",           &kNoOptions, 0x0000},
  CharFlagsRow{"AsciiDigits",          u"12345",      &kNoOptions, W::cfDigit},
  CharFlagsRow{"HexWordLower",         u"face",       &kNoOptions, 0x0114},
  CharFlagsRow{"HexWordUpper",         u"CAFE",       &kNoOptions, 0x0113},
  CharFlagsRow{"DigitThenHexLetter",   u"1A",         &kNoOptions, 0x011A},
  CharFlagsRow{"HexLettersBrokenByG",  u"fag",        &kNoOptions, W::cfLower},
  CharFlagsRow{"Capitalised",          u"Word",       &kNoOptions, 0x0005},
  CharFlagsRow{"CapitalisedHexLetters", u"Abc",       &kNoOptions, 0x0115},
  CharFlagsRow{"AllUpper",             u"XYZ",        &kNoOptions, W::cfCapitalized | W::cfUpper},
  CharFlagsRow{"InnerCapital",         u"aBc",        &kNoOptions, W::cfLower | W::cfUpper | W::cfXDigit | W::cfHexa},
  CharFlagsRow{"CyrillicCapitalised",  u"София",      &kNoOptions, W::cfCapitalized | W::cfLower},
  CharFlagsRow{"CyrillicUpper",        u"БЪЛГАРИЯ",   &kNoOptions, W::cfCapitalized | W::cfUpper},
  CharFlagsRow{"CyrillicLower",        u"дума",       &kNoOptions, W::cfLower},
  CharFlagsRow{"CyrillicInnerCapital", u"дУма",       &kNoOptions, W::cfLower | W::cfUpper},
  CharFlagsRow{"TitlecaseFirst",       u"\u01C5emal", &kNoOptions, W::cfOther | W::cfLower},
  CharFlagsRow{"MiddleDotInWord",      u"l\u00B7l",   &kNoOptions, W::cfLower},
  CharFlagsRow{"LowLineInWord",        u"snake_case", &kNoOptions, W::cfLower | W::cfPunctuation},
  CharFlagsRow{"Hyphenated",           u"dead-beef",  &kNoOptions, W::cfLower | W::cfPunctuation},
  CharFlagsRow{"NoBreakSpaceInside",   u"a\u00A0b",   &kNoOptions, W::cfLower | W::cfSeparator},
  CharFlagsRow{"SymbolInside",         u"a+b",        &kNoOptions, W::cfLower | W::cfSymbol},
  CharFlagsRow{"NonAsciiDigits",       u"\u0661\u0662\u0663", &kNoOptions, W::cfOther},
  CharFlagsRow{"StressAccent",         u"ду\u0300ма", &kNoOptions, W::cfLower | W::cfOther},
  CharFlagsRow{"LoneHighSurrogate",    u"a\xD800",    &kNoOptions, W::cfLower | W::cfOther},
  CharFlagsRow{"LoneLowSurrogate",     u"\xDC00",     &kNoOptions, W::cfOther},
  CharFlagsRow{"ControlCharacter",     u"a\x01",      &kNoOptions, W::cfLower | W::cfOther},
  CharFlagsRow{"DigitsAndHexLetters",  u"12ab",       &kNoOptions, 0x011C},
  CharFlagsRow{"DecimalNumber",        u"2.5",        &kNoOptions, W::cfDigit | W::cfPunctuation},
  CharFlagsRow{"ApostropheWithoutOption", u"l'ABC",   &kNoOptions, 0x0026},
  CharFlagsRow{"ApostropheUpperRest",  u"l'ABC",      &kApostrophes, 0x0426},
  CharFlagsRow{"TypographicApostrophe", u"d\u2019AB", &kApostrophes, 0x0426},
  CharFlagsRow{"ApostropheDigitRest",  u"d'1",        &kApostrophes, 0x042C},
  CharFlagsRow{"ApostropheLowerRest",  u"l'Abc",      &kApostrophes, 0x0026},
  CharFlagsRow{"ApostropheTooShort",   u"l'",         &kApostrophes, 0x0024},
  CharFlagsRow{"ApostropheThirdPlace", u"ab'C",       &kApostrophes, 0x0026},
  CharFlagsRow{"NoOwner",              u"l'ABC",      nullptr,       0x0026}),
  RowName<CharFlagsRow>);
// clang-format on

// ---------------------------------------------------------------------------------------------
// Predicates

struct PredicateRow {
  std::string name;
  W::TWordClass cls;
  // The limits are at 0, 1 and 2: an empty word is not normal even with cfLower set, and a
  // punctuated word is breakable from two characters on.
  int32_t len;
  // Chosen by hand and not computed from a text, which also allows combinations such as cfLower on
  // an empty word.
  uint16_t flags;
  // Filled by position like the class columns above, so the order must stay that of the table
  // header and of the checks in the test.
  bool breakable, normal, normalWithNumbers, upperCase, aposUpperCase, mixedCase, abbreviation;
};

class PredicateTest : public ::testing::TestWithParam<PredicateRow> {};

// No text is involved: the predicates have to answer from class, length and flags alone. This
// keeps a mistake in ComputeCharFlags from showing up here as a wrong predicate.
TEST_P(PredicateTest, Answers) {
  const PredicateRow& row = GetParam();
  W word = W::Create(&kNoOptions, 0, row.len, row.cls);
  word.FFlags = row.flags;
  // True for a wcWord of two or more characters with a punctuation, separator, symbol or other
  // bit. A wcNumber with punctuation stays whole, as in a decimal number.
  EXPECT_EQ(word.Breakable(), row.breakable) << "Breakable";
  // Requires a non-empty wcWord with nothing but letter case bits; one cfDigit is enough to refuse
  // it.
  EXPECT_EQ(word.IsNormal(), row.normal) << "IsNormal";
  // The same rule with digits let in, so a wcWord made only of digits passes.
  EXPECT_EQ(word.IsNormalWithNumbers(), row.normalWithNumbers) << "IsNormalWithNumbers";
  // Depends on cfCapitalized, not on cfUpper: a single capital has only cfCapitalized and passes,
  // while a digit followed by capitals has cfUpper without it and fails. Digits after the first
  // capital do no harm.
  EXPECT_EQ(word.IsUpperCase(), row.upperCase) << "IsUpperCase";
  // Follows cfUpperApostrophed, but only for wcWord; the same bit on a wcNumber is ignored.
  EXPECT_EQ(word.IsAposUpperCase(), row.aposUpperCase) << "IsAposUpperCase";
  // Wants cfLower together with cfCapitalized or cfUpper. 0x0426 therefore counts as mixed too,
  // because the letter before the apostrophe is lower case.
  EXPECT_EQ(word.IsMixedCase(), row.mixedCase) << "IsMixedCase";
  // The class is checked before the bit, since for wcSymbol the same field holds the code of a
  // sign and not a set of bits.
  EXPECT_EQ(word.IsAbbreviation(), row.abbreviation) << "IsAbbreviation";
}

// Shared by two rows that differ only in class, showing that mixed case is granted to wcWord and
// refused to wcOther.
constexpr uint16_t kCapLower = W::cfCapitalized | W::cfLower;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boundaries, PredicateTest, ::testing::Values(
  //            name                     class          len flags                                 brk    norm   normN  upper  apos   mixed  abbr
  PredicateRow{"LowerWord",              W::wcWord,     4, W::cfLower,                            false, true,  true,  false, false, false, false},
  PredicateRow{"EmptyWord",              W::wcWord,     0, W::cfLower,                            false, false, false, false, false, false, false},
  PredicateRow{"PunctuatedOneChar",      W::wcWord,     1, W::cfPunctuation,                      false, false, false, false, false, false, false},
  PredicateRow{"PunctuatedTwoChars",     W::wcWord,     2, W::cfLower | W::cfPunctuation,         true,  false, false, false, false, false, false},
  PredicateRow{"SeparatorInside",        W::wcWord,     3, W::cfLower | W::cfSeparator,           true,  false, false, false, false, false, false},
  PredicateRow{"SymbolInside",           W::wcWord,     3, W::cfLower | W::cfSymbol,              true,  false, false, false, false, false, false},
  PredicateRow{"OtherInside",            W::wcWord,     3, W::cfLower | W::cfOther,               true,  false, false, false, false, false, false},
  PredicateRow{"PunctuatedNumber",       W::wcNumber,   3, W::cfDigit | W::cfPunctuation,         false, false, false, false, false, false, false},
  PredicateRow{"WithDigit",              W::wcWord,     3, W::cfLower | W::cfDigit,               false, false, true,  false, false, false, false},
  PredicateRow{"DigitsOnlyWord",         W::wcWord,     3, W::cfDigit,                            false, false, true,  false, false, false, false},
  PredicateRow{"SingleCapital",          W::wcWord,     1, W::cfCapitalized,                      false, true,  true,  true,  false, false, false},
  PredicateRow{"AllCapitals",            W::wcWord,     3, W::cfCapitalized | W::cfUpper,         false, true,  true,  true,  false, false, false},
  PredicateRow{"CapitalsAndDigit",       W::wcWord,     3, W::cfCapitalized | W::cfUpper | W::cfDigit, false, false, true, true, false, false, false},
  PredicateRow{"DigitThenCapitals",      W::wcWord,     3, W::cfUpper | W::cfDigit,               false, false, true,  false, false, false, false},
  PredicateRow{"LowerThenCapitals",      W::wcWord,     3, W::cfLower | W::cfUpper,               false, true,  true,  false, false, true,  false},
  PredicateRow{"Capitalised",            W::wcWord,     3, kCapLower,                             false, true,  true,  false, false, true,  false},
  PredicateRow{"CapitalisedOtherClass",  W::wcOther,    3, kCapLower,                             false, false, false, false, false, false, false},
  PredicateRow{"UpperApostrophed",       W::wcWord,     5, 0x0426,                                true,  false, false, false, true,  true,  false},
  PredicateRow{"UpperApostrophedNumber", W::wcNumber,   5, W::cfUpperApostrophed,                 false, false, false, false, false, false, false},
  PredicateRow{"Abbreviation",           W::wcWord,     4, 0x0224,                                true,  false, false, false, false, false, true},
  PredicateRow{"AbbreviationAsSymbol",   W::wcSymbol,   4, W::cfAbbreviation,                     false, false, false, false, false, false, false}),
  RowName<PredicateRow>);
// clang-format on

// ---------------------------------------------------------------------------------------------
// Diagnostics texts

TEST(ClassAsStringTest, EveryClassAndOutOfRange) {
  // Covers the seven named classes, then 8 and 255, which have no name and must fall back to the
  // same text as class 0.
  const std::pair<int, std::u16string> cases[] = {
      {0, u"Unknown"}, {1, u"WhiteSpace"},  {2, u"Word"},  {3, u"Tag"},     {4, u"Number"},
      {5, u"Symbol"},  {6, u"Punctuation"}, {7, u"Other"}, {8, u"Unknown"}, {255, u"Unknown"}};
  for (const auto& [value, text] : cases) {
    W word = W::Create(nullptr, 0, 0, static_cast<W::TWordClass>(value));
    EXPECT_EQ(Show(word.ClassAsString()), Show(text)) << value;
  }
}

struct FlagsTextRow {
  std::string name;
  W::TWordClass cls;
  // Its meaning depends on the class. The value 1 renders as "Capitalized" for a word, "Space" for
  // whitespace, "=" for a symbol and "IPv4" for wcOther. Words, numbers and whitespace read it as
  // bits, symbols and wcOther as one code.
  uint16_t flags;
  // Kept apart from the flags because those may be a code with no bit to spare; it is rendered
  // last, whatever the class.
  uint16_t extra;
  std::u16string text;
};

// Bit names are joined with a plus sign in ascending bit order, and bits above 0x0FFF are ignored.
// "Unknown" appears only if nothing else was rendered: a wcNumber with no flags but a paragraph
// end gives just "ParagraphEnd". A symbol's sign is followed by the extra flag without a plus, as
// in "=ParagraphEnd".
class FlagsAsStringTest : public ::testing::TestWithParam<FlagsTextRow> {};

// For wcOther two code ranges have names, with 1 to 6 and 101 to 107 at their tested edges; 7, 100
// and 108 just outside them must give "Unknown". A wcTag ignores its flags altogether.
TEST_P(FlagsAsStringTest, Renders) {
  const FlagsTextRow& row = GetParam();
  W word = W::Create(nullptr, 0, 1, row.cls);
  // Both flag fields are set after Create, which clears FExtraFlags and would undo an earlier
  // value.
  word.FFlags = row.flags;
  word.FExtraFlags = row.extra;
  EXPECT_EQ(Show(word.FlagsAsString()), Show(row.text));
}

// Short name that keeps the table columns narrow.
constexpr uint16_t kPE = W::efParagraphEnd;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, FlagsAsStringTest, ::testing::Values(
  FlagsTextRow{"CapitalisedWord",     W::wcWord,       0x0005, 0,   u"Capitalized+Lower"},
  FlagsTextRow{"WordNoFlags",         W::wcWord,       0x0000, 0,   u"Unknown"},
  FlagsTextRow{"WordEveryBit",        W::wcWord,       0x0FFF, 0,
               u"Capitalized+Upper+Lower+Digit+XDigit+Punctuation+Separator+Symbol+Hexa+"
               u"Abbreviation+UpperApostrophed+Other"},
  FlagsTextRow{"WordUnusedHighBits",  W::wcWord,       0xF000, 0,   u"Unknown"},
  FlagsTextRow{"Abbreviation",        W::wcWord,       0x0224, 0,   u"Lower+Punctuation+Abbreviation"},
  FlagsTextRow{"NumberDigits",        W::wcNumber,     0x0008, 0,   u"Digit"},
  FlagsTextRow{"NumberCleared",       W::wcNumber,     0x0000, kPE, u"ParagraphEnd"},
  FlagsTextRow{"WhiteSpaceAll",       W::wcWhiteSpace, 0x000F, 0,   u"Space+Tab+NewLine+Other"},
  FlagsTextRow{"WhiteSpaceEnd",       W::wcWhiteSpace, 0x0001, kPE, u"Space+ParagraphEnd"},
  FlagsTextRow{"SymbolTimes",         W::wcSymbol,     14,     0,   u"x"},
  FlagsTextRow{"SymbolNotEqual",      W::wcSymbol,     2,      0,   u"\u2260"},
  FlagsTextRow{"SymbolEllipsis",      W::wcSymbol,     16,     0,   u"\u2026"},
  FlagsTextRow{"SymbolNoCode",        W::wcSymbol,     0,      0,   u"Unknown"},
  FlagsTextRow{"SymbolUnknownCode",   W::wcSymbol,     17,     0,   u"Unknown"},
  FlagsTextRow{"SymbolSignThenEnd",   W::wcSymbol,     1,      kPE, u"=ParagraphEnd"},
  FlagsTextRow{"OtherUntypedSpecial", W::wcOther,      0,      0,   u"Unknown"},
  FlagsTextRow{"OtherIPv4",           W::wcOther,      1,      0,   u"IPv4"},
  FlagsTextRow{"OtherURI",            W::wcOther,      2,      0,   u"URI"},
  FlagsTextRow{"OtherXMLEntity",      W::wcOther,      6,      0,   u"XMLEntity"},
  FlagsTextRow{"OtherCodeSeven",      W::wcOther,      7,      0,   u"Unknown"},
  FlagsTextRow{"OtherCodeHundred",    W::wcOther,      100,    0,   u"Unknown"},
  FlagsTextRow{"OtherCountry",        W::wcOther,      101,    0,   u"Country"},
  FlagsTextRow{"OtherProduct",        W::wcOther,      107,    0,   u"Product"},
  FlagsTextRow{"OtherCodeAfterTypes", W::wcOther,      108,    0,   u"Unknown"},
  FlagsTextRow{"VersionSentenceEnd",  W::wcOther,      3,      kPE, u"Version+ParagraphEnd"},
  FlagsTextRow{"TagIgnoresFlags",     W::wcTag,        0x0005, 0,   u"Unknown"},
  FlagsTextRow{"PunctuationEnd",      W::wcPunctuation, 0,     kPE, u"ParagraphEnd"}),
  RowName<FlagsTextRow>);
// clang-format on

// ---------------------------------------------------------------------------------------------
// Texts of a span

TEST(GetTextTest, SpanAndClippedSubRanges) {
  const std::u16string segment = u"Добър ден, свят";
  // The position is a zero-based index into the segment: the first word takes 0 to 4 and the space
  // 5, so the span covers 6 to 8.
  const W word = W::Create(&kNoOptions, 6, 3, W::wcWord);  // "ден"
  EXPECT_EQ(Show(word.GetText(segment)), Show(u"ден"));
  EXPECT_EQ(Show(std::u16string(word.TextView(segment))), Show(u"ден"));

  struct Case {
    // Relative to the word, not to the segment, and counted from 1, unlike the zero-based FPos.
    int32_t pos, len;
    std::u16string text;
  };
  // Sub-ranges are cut at the end of the word even though the segment goes on. For {2, 5} reading
  // starts at segment index 7 and only two characters remain, so the result is "ен" and not "ен,
  // с". Position 4 is just past the word and gives an empty text, as do zero and negative lengths.
  const Case cases[] = {
      {1, 2, u"де"}, {2, 5, u"ен"}, {3, 1, u"н"},
      {4, 1, u""},   {0, 2, u"де"},  // positions are 1-based; 0 counts as the first
      {1, 0, u""},   {1, -1, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(word.GetText(segment, c.pos, c.len)), Show(c.text)) << c.pos << "," << c.len;
}

// Here the word itself does not fit its segment, and GetText must cut it to what exists rather
// than read outside the string.
TEST(GetTextTest, SpanBeyondTheTextIsClipped) {
  const std::u16string segment = u"abc";
  // Ten characters are asked for from index 1, but only indexes 1 and 2 exist.
  EXPECT_EQ(Show(W::Create(nullptr, 1, 10, W::wcWord).GetText(segment)), "bc");
  // A start equal to the text length is accepted and yields nothing.
  EXPECT_EQ(Show(W::Create(nullptr, 3, 1, W::wcWord).GetText(segment)), "");
  // A negative start gives an empty text, not the part that overlaps: the span from -1 with length
  // 2 would reach index 0, yet "a" is not returned.
  EXPECT_EQ(Show(W::Create(nullptr, -1, 2, W::wcWord).GetText(segment)), "");
}

// FFlags is not among the checked fields; the tests in this file that depend on it assign it
// themselves after Create.
TEST(CreateTest, FillsSpanAndClearsExtraFlags) {
  const W word = W::Create(&kApostrophes, 3, 4, W::wcTag);
  // Compares addresses: the word keeps a pointer to its owner and no copy of the options, so the
  // owner has to outlive the word.
  EXPECT_EQ(word.FWordList, &kApostrophes);
  EXPECT_EQ(word.FPos, 3);
  EXPECT_EQ(word.FLen, 4);
  EXPECT_EQ(word.FClass, W::wcTag);
  EXPECT_EQ(word.FExtraFlags, 0);
}

// An option's bit is 1 shifted left by its number, so the declaration order of the options decides
// the numeric value of a set. Reordering them would change what FromBits reads from existing
// numbers.
TEST(OptionsTest, BitsFollowTheOptionNumbers) {
  EXPECT_EQ(TNxLWordListOptions{}.Bits(), 0);
  EXPECT_EQ(TNxLWordListOptions{opCleanAllRTFEscapedChars}.Bits(), 0x02);
  const TNxLWordListOptions all{opCleanDetectedRTFEscapedChars, opCleanAllRTFEscapedChars,
                                opNonBreakableApostrophes};
  // All three options together: 0x01, 0x02 and 0x04.
  EXPECT_EQ(all.Bits(), 0x07);
  EXPECT_TRUE(TNxLWordListOptions::FromBits(0x04).Contains(opNonBreakableApostrophes));
  // 0x03 holds the two lower options only, so the third must be reported as missing.
  EXPECT_FALSE(TNxLWordListOptions::FromBits(0x03).Contains(opNonBreakableApostrophes));
  // A copy, because Exclude changes the set in place and the original is const.
  TNxLWordListOptions some = all;
  some.Exclude(opCleanAllRTFEscapedChars);
  // Only the bit of the excluded option goes: 0x07 without 0x02 leaves 0x05.
  EXPECT_EQ(some.Bits(), 0x05);
}

}  // namespace
}  // namespace vettra::token_test
