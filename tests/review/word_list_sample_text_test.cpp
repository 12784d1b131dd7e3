// The word list's sample and tip texts, without a display.

#include "review/word_list_sample_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace vettra {
namespace {

// The sample with the underlined word in [brackets].
std::string Marked(const TSample& aSample) {
  // Position counts from 1, and a Length of 0 means no underline, which leaves the text unmarked.
  // The closing bracket goes in first, because the opening one would shift every index after it.
  // For "a target b" with Position 3 and Length 6, the closing bracket goes in at index 8 and the
  // opening one at index 2, giving "a [target] b".
  std::u16string text = aSample.Text;
  if (aSample.Length > 0) {
    text.insert(static_cast<std::size_t>(aSample.Position - 1 + aSample.Length), u"]");
    text.insert(static_cast<std::size_t>(aSample.Position - 1), u"[");
  }
  return platform::Utf16ToUtf8(text);
}

TEST(BuildSampleTest, UnderlinesTheFirstWholeWordAndCutsTheContextToTheCell) {
  // One pixel per character, so the cell widths below pick the window of context.
  auto width = [](std::u16string_view aText) { return static_cast<int>(aText.size()); };
  // Fourteen words stand before the target and ten after it, so even the widest window cuts both
  // sides.
  const char* longText =
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen target "
      "alpha beta gamma delta epsilon zeta eta theta iota kappa";
  struct Row {
    const char* name;
    const char* text;
    const char* word;
    int cell;
    const char* sample;
  };
  // The windows shrink by two words at a time. With its dots the twelve-word sample measures 84,
  // too wide for 80, so ten words with 71 are taken; those miss 70 by one, so eight with 61 are.
  // Six words measure 48 and are used even in a cell of 10. Twelve is also the upper limit: the
  // fourteen-word text measures 78 and is still cut in a cell of 90. With the word at the start,
  // the left side's share goes to the right.
  const Row rows[] = {
      {"fits whole", "a target b", "target", 100, "a [target] b"},
      {"twelve words", longText, "target", 100,
       "...nine ten eleven twelve thirteen fourteen [target] alpha beta gamma delta epsilon..."},
      {"ten words", longText, "target", 80,
       "...ten eleven twelve thirteen fourteen [target] alpha beta gamma delta..."},
      {"eight words", longText, "target", 70,
       "...eleven twelve thirteen fourteen [target] alpha beta gamma..."},
      {"never fewer than six", longText, "target", 10,
       "...twelve thirteen fourteen [target] alpha beta..."},
      {"word at the start: right side cut only",
       "target one two three four five six seven eight nine ten eleven twelve thirteen", "target",
       90, "[target] one two three four five six seven eight nine ten eleven..."},
      {"word at the start, narrow",
       "target one two three four five six seven eight nine ten eleven twelve thirteen", "target",
       40, "[target] one two three four five..."},
      {"lower case matches a capital", "Котка спи на топло.", "котка", 100,
       "[Котка] спи на топло."},
      {"a capital matches only its case", "котка и Котка", "Котка", 100, "котка и [Котка]"},
      {"digits join words", "abc1 x abc", "abc", 100, "abc1 x [abc]"},
      {"only inside longer words: no underline", "concatenate the cats", "cat", 100,
       "concatenate the cats"},
      {"empty word", "some text", "", 100, "some text"},
  };
  // Where no whole word matches, or the word is empty, the sample comes back without brackets,
  // which means its Length is not above 0.
  for (const Row& row : rows) {
    TSample sample = BuildSample(platform::Utf8ToUtf16(row.text), platform::Utf8ToUtf16(row.word),
                                 row.cell, width);
    EXPECT_EQ(Marked(sample), row.sample) << row.name;
  }
}

// A suggestion containing a blank is skipped, and when none is left the tip falls back to the text
// for no suggestions instead of a heading with nothing under it.
TEST(TipContentTest, ListsTheSuggestionsWithoutBlanks) {
  struct Row {
    const char* name;
    TStringArray suggestions;
    // Passed apart from the array, so that a negative count can be tried with a suggestion
    // present; it is treated like an empty list.
    int32_t count;
    const char* tip;
  };
  const Row rows[] = {
      {"single words", {u"котка", u"котки"}, 2, "Suggestions for \"коткаа\":\r\nкотка\r\nкотки"},
      {"blanks left out", {u"кот ка", u"котка"}, 2, "Suggestions for \"коткаа\":\r\nкотка"},
      {"all with blanks", {u"кот ка", u"ко тка"}, 2, "No suggestions for \"коткаа\""},
      {"none", {}, 0, "No suggestions for \"коткаа\""},
      {"negative count", {u"котка"}, -1, "No suggestions for \"коткаа\""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(platform::Utf16ToUtf8(TipContentFor(u"коткаа", row.suggestions, row.count)), row.tip)
        << row.name;
  }
}

// A Cyrillic word with Latin letters: the tip names them and offers the Cyrillic spelling first.
TEST(TipContentTest, NamesTheLatinLettersOfACyrillicWordAndOffersItsCyrillicSpellingFirst) {
  struct Row {
    const char* name;
    std::u16string word;
    TStringArray suggestions;
    const char* tip;
  };
  // Letter positions count from 1: the Latin a of the first word is its sixth letter. There the
  // Cyrillic spelling is already among the suggestions, so it moves to the front and is not listed
  // twice. In the second row it is offered although the speller gave nothing. The w has no
  // Cyrillic twin, so that word is only explained, and a word wholly in Latin letters gets the
  // ordinary text.
  const Row rows[] = {
      {"among the suggestions",
       u"голямa",
       {u"голям", u"голяма"},
       "Suggestions for \"голямa\" (Latin letters: a (6)):\r\nголяма\r\nголям"},
      {"none but the spelling",
       u"ЕEТ",
       {},
       "Suggestions for \"ЕEТ\" (Latin letters: E (2)):\r\nЕЕТ"},
      {"a Latin letter without a twin",
       u"кoтw",
       {u"котка"},
       "Suggestions for \"кoтw\" (Latin letters: o (2), w (4)):\r\nкотка"},
      {"all Latin", u"EET", {}, "No suggestions for \"EET\""},
  };
  for (const Row& row : rows) {
    // Here the count is the array's real size, so each suggestion given is considered.
    EXPECT_EQ(platform::Utf16ToUtf8(TipContentFor(row.word, row.suggestions,
                                                  static_cast<int32_t>(row.suggestions.size()))),
              row.tip)
        << row.name;
  }
}

}  // namespace
}  // namespace vettra
