/*
 * Runs two text functions over tables of cases. ShownSegmentText takes paired <ut> tags out of a
 * segment and, with a second argument, also fills a map from positions in the raw text to
 * positions in the shown text. WholeWordOccurrences returns the places of a word as start and
 * length. U8 turns the UTF-16 result into UTF-8 so that it can be compared with plain literals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "review/segment_text.h"

namespace vettra {
namespace {

std::string U8(std::u16string_view aText) {
  return platform::Utf16ToUtf8(aText);
}

TEST(ShownSegmentText, DropsTheProtectionMarkupAsTheTokenizerReadsIt) {
  struct Row {
    const char* name;
    const char16_t* text;
    const char* shown;
  };
  const Row rows[] = {
      {"no markup", u"Отвори файла", "Отвори файла"},
      {"one section", u"Отвори <ut>%s</ut>", "Отвори %s"},
      {"two sections", u"<ut>{0}</ut> и <ut>%d</ut>.", "{0} и %d."},
      {"unclosed section runs to the end", u"a <ut>b c", "a b c"},
      {"an opening inside a section is its text", u"<ut>x<ut>y</ut>z</ut>", "x<ut>yz</ut>"},
      {"a close outside a section is text", u"a</ut>b", "a</ut>b"},
      {"other tags stay", u"Запис <ph/> <ut>%s</ut><x/>", "Запис <ph/> %s<x/>"},
      {"empty", u"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(U8(ShownSegmentText(row.text)), row.shown) << row.name;
}

TEST(ShownSegmentText, MapsEveryPositionToTheShownText) {
  std::vector<int32_t> at;
  // The map has one entry per UTF-16 unit plus one for the end: 13 units give 14 entries. A
  // removed tag maps to the next shown character, so the four units of the opening tag share 1
  // with the percent sign.
  EXPECT_EQ(U8(ShownSegmentText(u"a<ut>%s</ut>b", at)), "a%sb");
  //                        a  <  u  t  >  %  s  <  /  u  t  >  b  end
  EXPECT_EQ(at, (std::vector<int32_t>{0, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 4}));
}

TEST(WholeWordOccurrences, FindsEveryWholeWordIgnoringCase) {
  struct Row {
    const char* name;
    const char16_t* text;
    const char16_t* word;
    std::vector<TTextRange> found;
  };
  // In the first row the second match starts at 7, after four letters, a space, one letter and a
  // space.
  const Row rows[] = {
      {"twice", u"дума и дума", u"дума", {{0, 4}, {7, 4}}},
      {"inside a longer word", u"думата и предума", u"дума", {}},
      {"a digit or punctuation may touch it", u"дума2 (дума)", u"дума", {{0, 4}, {7, 4}}},
      {"capitals in the word", u"Дума и дума", u"ДУМА", {{0, 4}, {7, 4}}},
      {"capitals in the text", u"ДУМА", u"дума", {{0, 4}}},
      {"a Latin letter touching", u"xдума", u"дума", {}},
      {"a word with a hyphen", u"a-b a-b-c", u"a-b", {{0, 3}, {4, 3}}},
      {"overlapping matches resume one further", u"a-a-a", u"a-a", {{0, 3}, {2, 3}}},
      {"empty word", u"abc", u"", {}},
      {"word longer than the text", u"ab", u"abc", {}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(WholeWordOccurrences(row.text, row.word), row.found) << row.name;
}

}  // namespace
}  // namespace vettra
