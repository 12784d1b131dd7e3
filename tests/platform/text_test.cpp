/*
 * Checks text helpers that work on UTF-16 code units: case mapping, character classes, conversion
 * to and from UTF-8 and raw UTF-16 bytes, and the search for ill-formed UTF-8. Case mapping goes
 * unit by unit, so a string keeps its length and a lone surrogate passes through. Some expected
 * values are computed with ICU or with another helper, as when Utf8Length is held to the size of
 * what Utf16ToUtf8 returns; the rest are written out in tables.
 */
#include "platform/text.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace vettra::platform {
namespace {

TEST(TextTest, CyrillicCaseMappingKeepsLength) {
  EXPECT_EQ(ToLowerInvariant(u"СОФИЯ"), u"софия");
  EXPECT_EQ(ToUpperInvariant(u"щастие ъгъл ѝ"), u"ЩАСТИЕ ЪГЪЛ Ѝ");
  // The Latin ß upper-cases to two letters in full mapping; per unit it stays as it is.
  EXPECT_EQ(ToUpperInvariant(u"straße"), u"STRAßE");
  // No locale rules: the Turkish dotted I is not special.
  EXPECT_EQ(ToLowerInvariant(u"I"), u"i");
}

// The case mapping answers some ranges without the character database: every code unit must
// still map as the database maps it.
TEST(TextTest, CaseMappingOfEveryUnitIsTheDatabases) {
  // The counter is wider than a code unit on purpose: a char16_t would wrap from 0xFFFF to 0 and
  // the loop would never end.
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    const UChar32 lower = u_tolower(c), upper = u_toupper(c);
    // ICU may answer with a code point above 0xFFFF, which does not fit in one unit; the unit is
    // then expected back unchanged.
    ASSERT_EQ(ToLowerInvariant(c), lower <= 0xFFFF ? lower : c) << "U+" << std::hex << unit;
    ASSERT_EQ(ToUpperInvariant(c), upper <= 0xFFFF ? upper : c) << "U+" << std::hex << unit;
  }
}

TEST(TextTest, LoneSurrogateIsAUnitOfItsOwn) {
  const std::u16string text = {u'а', char16_t(0xD800), u'б'};
  // The letters on both sides are still mapped, so the unpaired high half must not take the
  // following б as its partner.
  EXPECT_EQ(ToUpperInvariant(text), (std::u16string{u'А', char16_t(0xD800), u'Б'}));
  EXPECT_EQ(CharCategory(char16_t(0xD800)), U_SURROGATE);
  EXPECT_FALSE(IsLetter(char16_t(0xDC00)));
  // UTF-8 has no form for it: it becomes the replacement character.
  EXPECT_EQ(Utf16ToUtf8(text), "а\xEF\xBF\xBDб");
}

// One code unit with the answer expected from each class test; a row may be false throughout, as a
// combining mark is.
struct CategoryRow {
  const char* name;
  char16_t unit;
  bool lower, upper, letter, digit, space;
};

// The classes are not built from one another: the titlecase ǅ is a letter but neither lower nor
// upper case. Tab has the general category of a control character, not of a separator, and still
// counts as white space.
TEST(TextTest, ClassesFollowGeneralCategories) {
  const CategoryRow rows[] = {
      {"cyrillic small", u'ж', true, false, true, false, false},
      {"cyrillic capital", u'Ж', false, true, true, false, false},
      {"titlecase Dz", u'ǅ', false, false, true, false, false},
      {"arabic-indic digit", u'٣', false, false, false, true, false},
      {"combining grave", u'\u0300', false, false, false, false, false},
      {"no-break space", u'\u00A0', false, false, false, false, true},
      {"tab", u'\t', false, false, false, false, true},
      {"middle dot", u'\u00B7', false, false, false, false, false},
  };
  for (const CategoryRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsLowerLetter(row.unit), row.lower);
    EXPECT_EQ(IsUpperLetter(row.unit), row.upper);
    EXPECT_EQ(IsLetter(row.unit), row.letter);
    EXPECT_EQ(IsDecimalDigit(row.unit), row.digit);
    EXPECT_EQ(IsWhiteSpace(row.unit), row.space);
  }
}

TEST(TextTest, Utf8RoundTripAndInvalidBytes) {
  EXPECT_EQ(Utf8ToUtf16("Здравей, свят 😀"), u"Здравей, свят 😀");
  EXPECT_EQ(Utf16ToUtf8(u"Здравей, свят 😀"), "Здравей, свят 😀");
  // The literal is split because a \x escape takes every hex digit that follows, and the "b" would
  // become part of it.
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  // A null pointer is accepted and gives empty text.
  EXPECT_EQ(ZeroTerminated(nullptr), u"");
}

TEST(TextTest, Utf8LengthIsTheConvertedLength) {
  const std::u16string lone = std::u16string(u"а") + char16_t(0xD800) + u"б";
  const std::u16string texts[] = {u"", u"abc", u"Здравей, свят 😀", lone,
                                  std::u16string(1, char16_t(0xDC00))};
  for (const std::u16string& text : texts) EXPECT_EQ(Utf8Length(text), Utf16ToUtf8(text).size());
  // Eleven Cyrillic letters take 2 bytes each, the comma and two spaces 1 each, and the emoji 4:
  // 22 + 3 + 4 = 29.
  EXPECT_EQ(Utf8Length(u"Здравей, свят 😀"), 29u);
  // The lone surrogate counts as the three bytes of the replacement character that the conversion
  // writes: 2 + 3 + 2 = 7.
  EXPECT_EQ(Utf8Length(lone), 7u);
}

// Some rows have the right bit pattern and are still refused for the value they carry: C0 AF would
// give U+002F, which has a one-byte form, ED A0 80 would give U+D800, and F4 90 80 80 would give
// U+110000.
TEST(TextTest, WellFormedUtf8) {
  struct {
    const char* name;
    std::string bytes;
    bool wellFormed;
  } rows[] = {
      {"empty", "", true},
      {"ascii and cyrillic", "abc Здравей", true},
      {"four-byte emoji", "\xF0\x9F\x98\x80", true},
      {"stray continuation", "a\x80", false},
      {"truncated at the end", "\xD0", false},
      {"invalid byte", "\xFF", false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"bad byte after a long ascii run", "abcdefghijklmnopq\x80", false},
      {"cyrillic between ascii runs", "abcdefghij Здравей abcdefghij", true},
  };
  for (const auto& row : rows) EXPECT_EQ(IsWellFormedUtf8(row.bytes), row.wellFormed) << row.name;
}

TEST(TextTest, FirstIllFormedUtf8IsWhereTheBadSequenceStarts) {
  // Its size() counts bytes, not letters: 13 letters of two bytes and one space make 27, the
  // offset expected when a bad sequence follows it.
  const std::string cyrillic = "Отворете файла";  // two-byte sequences only
  struct {
    const char* name;
    std::string bytes;
    // Offset of the first byte of the bad sequence, not of the byte where it breaks: in
    // "a\xE2\x82" the text ends at 3, but the answer is 1. Well-formed text gives npos.
    size_t at;
  } rows[] = {
      {"well-formed", "abc " + cyrillic + " \xF0\x9F\x98\x80", std::string::npos},
      {"stray continuation after a long ascii run", "abcdefghijklmnopq\x80", 17},
      {"two-byte lead before ascii", cyrillic + "\xD0z", cyrillic.size()},
      {"two-byte lead at the end", cyrillic + "\xD1", cyrillic.size()},
      {"overlong two-byte form", "ab\xC1\xBF", 2},
      {"surrogate after cyrillic", cyrillic + "\xED\xA0\x80", cyrillic.size()},
      {"cut three-byte sequence", "a\xE2\x82", 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
  };
  // The row with 17 ASCII letters puts the bad byte just past a 16-byte stretch, so a check that
  // steps over ASCII in blocks must still give the exact offset.
  for (const auto& row : rows) EXPECT_EQ(FirstIllFormedUtf8(row.bytes), row.at) << row.name;
}

TEST(TextTest, Utf16BytesAndAsciiCase) {
  // The length is given because the last byte is NUL; without it the expected string would end
  // after three bytes. Ж is U+0416, stored low byte first as 16 04.
  EXPECT_EQ(EncodeUtf16Le(u"Жa"), std::string("\x16\x04\x61\x00", 4));
  EXPECT_EQ(DecodeUtf16Le(std::string("\x16\x04\x61\x00\x62", 5)), u"Жa");  // odd byte dropped
  EXPECT_EQ(DecodeUtf16Be(std::string("\x04\x16", 2)), u"Ж");
  EXPECT_TRUE(EqualsIgnoringAsciiCase(u"Medical-Terms", u"mEDICAL-tERMS"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"Речник", u"речник"));  // only ASCII letters fold
}

}  // namespace
}  // namespace vettra::platform
