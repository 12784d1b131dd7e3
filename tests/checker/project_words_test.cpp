// The lines of a project word list: which entries the dictionary takes with their forms and which
// stay entries matched as written.

#include "engine/project_words.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace vettra {
namespace {

// Flattens both results into one string so that a row compares them at once. The special words
// keep their line feeds, and an addition gets "/model" only when it has one. The line "таймер"
// gives "special: таймер", a line feed, then "| added: таймер".
std::string Shown(const TProjectWords& aWords) {
  std::string out = "special: " + platform::Utf16ToUtf8(aWords.SpecialWords) + "| added:";
  for (const THunSpell::TAddition& a : aWords.Additions) {
    out += " " + platform::Utf16ToUtf8(a.Word);
    if (!a.Model.empty()) out += "/" + platform::Utf16ToUtf8(a.Model);
  }
  return out;
}

TEST(ProjectWords, EachLineIsAWordWithFormsOrAnEntryAsWritten) {
  struct Row {
    const char* name;
    std::u16string text;
    std::string shown;
  };
  // Comments and blank lines leave no trace in the expected text, and outer spaces are cut. A
  // field after a tab stays in the special words but not in the addition.
  const Row rows[] = {
      {"lower case: both", u"таймер\n", "special: таймер\n| added: таймер"},
      {"a capital: as written", u"Вектра\nVettra\n", "special: Вектра\nVettra\n| added:"},
      {"word/model: the dictionary", u"фърмуер/софтуер\r\n", "special: | added: фърмуер/софтуер"},
      {"a slash with a capital", u"TCP/IP\nи/Или\n", "special: TCP/IP\nи/Или\n| added:"},
      {"two slashes", u"а/б/в\n", "special: а/б/в\n| added:"},
      {"an empty side", u"/софтуер\nфърмуер/\n", "special: /софтуер\nфърмуер/\n| added:"},
      {"several words", u"бла бла\n", "special: бла бла\n| added:"},
      {"comments, blanks, spaces", u"# таймер\n\n  \t\n  таймер  \n",
       "special: таймер\n| added: таймер"},
      {"fields after a tab", u"таймер\tTerm\n", "special: таймер\tTerm\n| added: таймер"},
      {"digits only", u"2024\n", "special: 2024\n| added:"},
  };
  for (const Row& row : rows) {
    // A fresh result for each row keeps the entries of one row out of the next.
    TProjectWords words;
    ParseProjectWords(row.text, words);
    EXPECT_EQ(Shown(words), row.shown) << row.name;
  }
}

}  // namespace
}  // namespace vettra
