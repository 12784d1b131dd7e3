/*
 * Checks how TNxLSpecialWordList turns bytes and files into sorted entries and how Find, MayStart
 * and BinarySearch look them up. Render prints a whole list as one string, so loading tests can
 * compare order, type, gender and number at once. Line formats and lookups are tables of rows run
 * by parameterised tests, and WalkFind is a plain model that random lists are checked against. Two
 * tests read bg_BG.vtsw from the folder given by BinDir, so they need the built file there; the
 * others bring their own data.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include "base/norlith_error.h"
#include "engine/nxl_word_list.h"
#include "engine/special_word.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

// "text/type/gender/number" per entry, in list order; an absent character shows as '-'.
std::string Render(const TNxLSpecialWordList& aList) {
  std::string out;
  for (int32_t i = 0; i < aList.Count(); ++i) {
    const TNxLSpecialWord& w = aList[i];
    if (!out.empty()) out += " | ";
    out += Utf16ToUtf8(w.Text()) + "/" + std::to_string(w.Type()) + "/" +
           static_cast<char>(w.Gender() ? w.Gender() : '-') + "/" +
           static_cast<char>(w.Number() ? w.Number() : '-');
  }
  return out;
}

// With aIsAddendum left false the bytes are read as a main file, which also brings an upper-case
// copy of each entry not already in capitals; true keeps just the entries as written.
TNxLSpecialWordList FromBytes(const std::string& aBytes, bool aIsAddendum = false) {
  TNxLSpecialWordList list;
  list.LoadFromBytes(aBytes, aIsAddendum);
  return list;
}

// name becomes the last part of the test's name, so it must be unique in its table and made of
// letters, digits and underscores.
struct LineRow {
  const char* name;
  std::string bytes;
  std::string expected;
};

void PrintTo(const LineRow& row, std::ostream* os) {
  *os << row.name;
}

class SpecialWordLines : public ::testing::TestWithParam<LineRow> {};

TEST_P(SpecialWordLines, GiveTheEntries) {
  EXPECT_EQ(Render(FromBytes(GetParam().bytes)), GetParam().expected);
}

// Expected entries stand in code-unit order, so the copies in capitals come before the mixed-case
// ones: the two lines Sofia and New York give four entries starting with NEW YORK. The types run
// from 101 for Country to 107 for Product, and 0 stands for a missing or unknown one. A bad field
// is dropped alone: X with gender FM loses the gender but keeps number P.
const LineRow kLines[] = {
    {"SortedWithUpperCaseCopies", "Sofia\nNew York\tCity\n",
     "NEW YORK/103/-/- | New York/103/-/- | SOFIA/0/-/- | Sofia/0/-/-"},
    {"AllFields", "Sofia\tCity\tF\tS\n", "SOFIA/103/F/S | Sofia/103/F/S"},
    {"CommentLine", "# Sofia\n", ""},
    {"CommentAfterBlanks", "   # Sofia\n", ""},
    {"TrimmedLine", "  Sofia  \r\n", "SOFIA/0/-/- | Sofia/0/-/-"},
    {"TypeIgnoresAsciiCase", "Sofia\tcity\n", "SOFIA/103/-/- | Sofia/103/-/-"},
    {"UnknownType", "Sofia\tTown\n", "SOFIA/0/-/- | Sofia/0/-/-"},
    {"EveryType",
     "a\tCountry\nb\tREGION\nc\tCity\nd\tAcronym\ne\tName\nf\tOrganisation\ng\tProduct\n",
     "A/101/-/- | B/102/-/- | C/103/-/- | D/104/-/- | E/105/-/- | F/106/-/- | G/107/-/- | "
     "a/101/-/- | b/102/-/- | c/103/-/- | d/104/-/- | e/105/-/- | f/106/-/- | g/107/-/-"},
    {"GenderIsCaseSensitive", "Sofia\t\tf\n", "SOFIA/0/-/- | Sofia/0/-/-"},
    {"GenderAndNumberMustBeOneLetter", "X\tName\tFM\tP\nY\tName\tN\tSS\n", "X/105/-/P | Y/105/N/-"},
    {"NumberLetters", "a\t\t\tN\nb\t\t\tQ\n", "A/0/-/N | B/0/-/- | a/0/-/N | b/0/-/-"},
    {"FurtherFieldsIgnored", "Sofia\tCity\tF\tS\textra\tmore\n", "SOFIA/103/F/S | Sofia/103/F/S"},
    {"NoCopyWhenAlreadyUpperCase", "NATO\tAcronym\n", "NATO/104/-/-"},
    {"CyrillicCopy", "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F\tCity\n",
     "\xD0\xA1\xD0\x9E\xD0\xA4\xD0\x98\xD0\xAF/103/-/- | "
     "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F/103/-/-"},
    {"CrLfAndLoneCr", "b\r\na\rc", "A/0/-/- | B/0/-/- | C/0/-/- | a/0/-/- | b/0/-/- | c/0/-/-"},
    {"OrdinalOrder", "New Yorker\nNew York City\nNew York\n",
     "NEW YORK/0/-/- | NEW YORK CITY/0/-/- | NEW YORKER/0/-/- | New York/0/-/- | "
     "New York City/0/-/- | New Yorker/0/-/-"},
};

INSTANTIATE_TEST_SUITE_P(SpecialWords, SpecialWordLines, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Splits each unit by mask and shift, so the result does not depend on the byte order of the
// machine: U+0421 gives 21 04, or 04 21 with aBigEndian. The braces build a string of two
// characters, which keeps the zero byte of an ASCII unit.
std::string Utf16Bytes(const std::u16string& aText, bool aBigEndian) {
  std::string out;
  for (char16_t c : aText) {
    const char lo = static_cast<char>(c & 0xFF);
    const char hi = static_cast<char>(c >> 8);
    out += aBigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST(SpecialWordFile, ByteOrderMarksGiveTheSameEntries) {
  const std::u16string text = u"\u0421\u043E\u0444\u0438\u044F\tCity\tF\tS\r\nNew York\tCity\n";
  const std::string utf8 = "\xEF\xBB\xBF" + Utf16ToUtf8(text);
  const std::string le = "\xFF\xFE" + Utf16Bytes(text, false);
  const std::string be = "\xFE\xFF" + Utf16Bytes(text, true);
  const std::string expected = Render(FromBytes(utf8));
  EXPECT_EQ(expected,
            "NEW YORK/103/-/- | New York/103/-/- | "
            "\xD0\xA1\xD0\x9E\xD0\xA4\xD0\x98\xD0\xAF/103/F/S | "
            "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F/103/F/S");
  EXPECT_EQ(Render(FromBytes(le)), expected);
  EXPECT_EQ(Render(FromBytes(be)), expected);
}

TEST(SpecialWordFile, WithoutMarkTheAnsiCodePageIsUsed) {
  testing::ScopedEnv codePage("VETTRA_ANSI_CODEPAGE", "1251");
  // The reset has to follow the change of the variable, so that the load picks up code page 1251;
  // the second reset keeps it from lasting into later tests.
  platform::ResetAnsiCodePage();
  // "София" in windows-1251; as UTF-8 these bytes would be invalid.
  const TNxLSpecialWordList list = FromBytes("\xD1\xEE\xF4\xE8\xFF\tCity\n");
  platform::ResetAnsiCodePage();
  EXPECT_EQ(Render(list),
            "\xD0\xA1\xD0\x9E\xD0\xA4\xD0\x98\xD0\xAF/103/-/- | "
            "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F/103/-/-");
}

TEST(SpecialWordFile, AddendumAddsWithoutCopiesAndKeepsTheEntries) {
  TNxLSpecialWordList list = FromBytes("Sofia\n");
  list.LoadFromBytes("apt-get\nZed\n", true);
  EXPECT_EQ(Render(list), "SOFIA/0/-/- | Sofia/0/-/- | Zed/0/-/- | apt-get/0/-/-");
  // The special-word file replaces whatever was there.
  list.LoadFromBytes("Varna\n", false);
  EXPECT_EQ(Render(list), "VARNA/0/-/- | Varna/0/-/-");
}

TEST(SpecialWordFile, LoadsFromDiskAndIgnoresMissingFiles) {
  testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "words.vtsw";
  testing::WriteFileBytes(file, "\xEF\xBB\xBF# names\nSofia\tCity\n");
  TNxLSpecialWordList list(platform::FromPath(file));
  EXPECT_EQ(Render(list), "SOFIA/103/-/- | Sofia/103/-/-");

  // A load with false normally replaces the entries. The count of 2 after these three calls shows
  // that nothing is cleared when there is no file to read.
  list.LoadFromFile(platform::FromPath(dir.Path() / "missing.vtsw"), false);
  list.LoadFromFile(u"", false);
  list.LoadFromFile(platform::FromPath(dir.Path()), false);  // a folder is no file
  EXPECT_EQ(list.Count(), 2);

  TNxLSpecialWordList none(u"");
  EXPECT_EQ(none.Count(), 0);
}

TEST(SpecialWordFile, UnreadableFileRaises) {
  // Root can read the file whatever its mode, so nothing would be thrown and the test would fail.
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "locked.vtsw";
  testing::WriteFileBytes(file, "Sofia\n");
  std::filesystem::permissions(file, std::filesystem::perms::none);
  TNxLSpecialWordList list;
  EXPECT_THROW(list.LoadFromFile(platform::FromPath(file), false), ENorlith);
}

struct FindRow {
  const char* name;
  std::u16string key;
  const char* found;  // text of the entry found, nullptr for none
};

void PrintTo(const FindRow& row, std::ostream* os) {
  *os << row.name;
}

class SpecialWordFind : public ::testing::TestWithParam<FindRow> {};

TEST_P(SpecialWordFind, FindsTheLongestPrefixAmongEntriesOfTheSameLeadingWord) {
  // Loaded as an addendum, so there are no copies in capitals. The sorted order is A, B C, Nevada,
  // New, New Jersey, New York, New York City and then the two Cyrillic entries.
  static const TNxLSpecialWordList list = [] {
    TNxLSpecialWordList l;
    l.LoadFromBytes(
        "New\nNew York\nNew York City\nNew Jersey\nNevada\nA\nB C\n"
        "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\n"                                 // Нова
        "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0 \xD0\x97\xD0\xB5\xD0\xBB\xD0\xB0"  // Нова Зеландия
        "\xD0\xBD\xD0\xB4\xD0\xB8\xD1\x8F\n",
        true);
    return l;
  }();
  const FindRow& row = GetParam();
  int32_t pos = -1;
  const bool found = list.Find(row.key, pos);
  if (!row.found) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(Utf16ToUtf8(list[pos].Text()), row.found);
  // The zero-terminated form gives the same.
  const std::u16string zero(row.key);
  int32_t pos2 = -1;
  EXPECT_TRUE(list.Find(zero.c_str(), pos2));
  EXPECT_EQ(pos2, pos);
}

// The rows follow a walk back through the sorted list. "New Mexico" sorts after New Jersey, which
// is no prefix of it, and the step before that gives New. "B D" sorts after B C; the entry before,
// A, has a leading word that B C does not start with, so the walk ends without a match.
const FindRow kFinds[] = {
    {"WholeEntry", u"New York", "New York"},
    {"LongerEntryWins", u"New York is big", "New York"},
    {"LongestOfThree", u"New York City hall", "New York City"},
    {"WalksBackToTheShortEntry", u"New Mexico", "New"},
    {"WalksBackPastAnotherLongEntry", u"New Zealand", "New"},
    {"PrefixOfAWordIsFound", u"Newton", "New"},
    {"NoEntry", u"York", nullptr},
    {"WalkStopsAtAnotherLeadingWord", u"B D", nullptr},
    {"KeyShorterThanEntries", u"Ne", nullptr},
    {"EmptyKey", u"", nullptr},
    {"Cyrillic", u"\u041D\u043E\u0432\u0430 \u0433\u043E\u0434\u0438\u043D\u0430",
     "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0"},
};

INSTANTIATE_TEST_SUITE_P(SpecialWords, SpecialWordFind, ::testing::ValuesIn(kFinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The lookup as a plain walk back over the sorted entries, step by step.
bool WalkFind(const TNxLSpecialWordList& list, std::u16string_view key, int32_t& pos) {
  if (key.empty()) return false;
  // Stops at the first entry not below the key, so an exact key gives the first of equal entries.
  // Further down a longer key gives the last of them, since the walk comes from behind.
  int32_t i = 0;
  while (i < list.Count() && std::u16string_view(list[i].Text()) < key) ++i;
  if (i < list.Count() && list[i].Text() == key) {
    pos = i;
    return true;
  }
  if (i == 0) return false;
  std::u16string_view s = list[--i].Text();
  if (key.starts_with(s)) {
    pos = i;
    return true;
  }
  // Goes back as long as the leading word of the entry before, its letters and digits up to the
  // first other unit, starts the entry just left. It is compared with s, not with the key, and an
  // entry that begins with another kind of unit ends the walk.
  while (i > 0) {
    const std::u16string_view t = list[--i].Text();
    size_t w = 0;
    while (w < t.size() && (platform::IsLetter(t[w]) || platform::IsDecimalDigit(t[w]))) ++w;
    if (w == 0 || !s.starts_with(t.substr(0, w))) return false;
    s = t;
    if (key.starts_with(s)) {
      pos = i;
      return true;
    }
  }
  return false;
}

// Entries and keys from a few units, so that shared words, prefixes, duplicates and breaks in
// the walk are common. The quick answer that lets most words skip the search may say yes
// wrongly, never no wrongly.
TEST(SpecialWordList, FindAnswersAsTheWalkBack) {
  std::mt19937 rng(1409);
  // The a and the blank stand twice, so each is drawn two times in ten.
  const std::u16string units = u"aab  1-.Z\u0436";
  std::uniform_int_distribution<size_t> unit(0, units.size() - 1);
  std::uniform_int_distribution<int> length(1, 7);
  auto text = [&] {
    std::u16string t;
    for (int n = length(rng); n > 0; --n) t += units[unit(rng)];
    return t;
  };
  int noes = 0;
  for (int round = 0; round < 300; ++round) {
    TNxLSpecialWordList list;
    for (int n = std::uniform_int_distribution<int>(1, 40)(rng); n > 0; --n)
      list.Add(TNxLSpecialWord(text(), static_cast<uint16_t>(n)));
    for (int k = 0; k < 60; ++k) {
      const std::u16string key = text() + text();
      int32_t expected = -1;
      int32_t pos = -1;
      const bool want = WalkFind(list, key, expected);
      ASSERT_EQ(list.Find(key, pos), want) << Utf16ToUtf8(key) << " in " << Render(list);
      if (want) {
        ASSERT_EQ(pos, expected) << Utf16ToUtf8(key) << " in " << Render(list);
      }
      // started asks for less than want: an entry can begin the key although the walk broke off
      // before reaching it, and MayStart must say yes even then.
      bool started = false;
      for (int32_t i = 0; i < list.Count(); ++i)
        started = started || key.starts_with(list[i].Text());
      if (started) {
        ASSERT_TRUE(list.MayStart(key)) << Utf16ToUtf8(key) << " in " << Render(list);
      }
      noes += !list.MayStart(key);
    }
  }
  // Of the 18,000 keys more than 1,000 must be refused. A MayStart that returned true for
  // everything would pass the checks above but not this one.
  EXPECT_GT(noes, 1000) << "the quick answer must say no often to be of use";
}

// The file beside the plug-in: every entry starts texts.
TEST(SpecialWordList, MayStartIsTrueForEveryEntryOfTheFile) {
  const TNxLSpecialWordList file(platform::FromPath(testing::BinDir() / "bg_BG.vtsw"));
  // A missing file loads as an empty list, and the loop would then pass without a single check.
  ASSERT_GT(file.Count(), 1500);
  for (int32_t i = 0; i < file.Count(); ++i) {
    const std::u16string& entry = file[i].Text();
    ASSERT_TRUE(file.MayStart(entry)) << Utf16ToUtf8(entry);
    ASSERT_TRUE(file.MayStart(entry + u". \u0438 \u0442.\u043D.")) << Utf16ToUtf8(entry);
  }
}

TEST(SpecialWordList, BinarySearchGivesTheFirstOfEqualEntries) {
  // As an addendum this gives three entries, Sofia, Sofia and Varna, and finding City first shows
  // that equal texts keep the order of their lines. On a miss index is the place where the word
  // would go: 0 for Sofi, and 3 for Zagreb, one past the last entry.
  TNxLSpecialWordList list = FromBytes("Sofia\tCity\nSofia\tName\nVarna\n", true);
  int32_t index = -1;
  ASSERT_TRUE(list.BinarySearch(TNxLSpecialWord(u"Sofia"), index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list[index].Type(), TNxLSpecialWord::stCity);
  EXPECT_FALSE(list.BinarySearch(u"Sofi", index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.BinarySearch(u"Zagreb", index));
  EXPECT_EQ(index, 3);
}

TEST(SpecialWordList, AddKeepsTheOrder) {
  TNxLSpecialWordList list = FromBytes("b\nd\n", true);
  list.Add(TNxLSpecialWord(u"c", TNxLSpecialWord::stName));
  list.Add(TNxLSpecialWord(u"a"));
  EXPECT_EQ(Render(list), "a/0/-/- | b/0/-/- | c/105/-/- | d/0/-/-");
  int32_t pos;
  EXPECT_TRUE(list.Find(u"cat", pos));
  EXPECT_EQ(pos, 2);
}

// The special-word file that the build puts beside the plug-in.
TEST(BulgarianSpecialWords, FileBesideThePluginHoldsCountriesRegionsAndNames) {
  const std::filesystem::path file = testing::BinDir() / "bg_BG.vtsw";
  // Comes before the load, since the loader passes over a missing file in silence.
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  TNxLSpecialWordList list(platform::FromPath(file));
  EXPECT_GT(list.Count(), 1500);
  struct Expect {
    std::u16string text;
    uint16_t type;
  };
  const Expect expects[] = {
      {u"\u0411\u044A\u043B\u0433\u0430\u0440\u0438\u044F",
       TNxLSpecialWord::stCountry},  // България
      {u"\u0411\u042A\u041B\u0413\u0410\u0420\u0418\u042F",
       TNxLSpecialWord::stCountry},  // БЪЛГАРИЯ
      {u"\u0413\u0435\u0440\u043C\u0430\u043D\u0438\u044F",
       TNxLSpecialWord::stCountry},  // Германия
      {u"\u041A\u0430\u043B\u0438\u0444\u043E\u0440\u043D\u0438\u044F",
       TNxLSpecialWord::stRegion},  // Калифорния
      {u"\u041F\u043B\u043E\u0432\u0434\u0438\u0432", TNxLSpecialWord::stCity},  // Пловдив
      {u"\u041D\u044E \u0419\u043E\u0440\u043A", TNxLSpecialWord::stCity},       // Ню Йорк
      {u"\u0415\u0421", TNxLSpecialWord::stAcronym},                             // ЕС
      {u"Debian", TNxLSpecialWord::stOrganisation},
      {u"Linux", TNxLSpecialWord::stProduct},
      {u"Richard Stallman", TNxLSpecialWord::stName},
  };
  for (const Expect& e : expects) {
    int32_t index;
    bool found = list.BinarySearch(e.text, index);
    EXPECT_TRUE(found) << Utf16ToUtf8(e.text);
    bool typed = false;
    // BinarySearch gives the first of equal entries, so the loop goes through the whole run of
    // them. One entry of the wanted type is enough, so a text may be listed under several types.
    for (; found && index < list.Count() && list[index].Text() == e.text; ++index) {
      typed = typed || list[index].Type() == e.type;
    }
    EXPECT_TRUE(typed) << Utf16ToUtf8(e.text);
  }
  // A multi-word name from the file becomes one token.
  const std::u16string target = u"\u0412 \u041D\u044E \u0419\u043E\u0440\u043A \u0438 Linux.";
  // The eight tokens are four words, the three blanks between them and the full stop. The two-part
  // city counts as one word of 2 + 1 + 4 = 7 units, its inner blank included, and stands at index
  // 2; Linux stands at index 6.
  TNxLWordList words(target, {opCleanAllRTFEscapedChars}, &list);
  ASSERT_EQ(words.Words().size(), 8u);
  EXPECT_EQ(words.Words()[2].FClass, TNxLWord::wcOther);
  EXPECT_EQ(words.Words()[2].FLen, 7);
  EXPECT_EQ(words.Words()[6].FClass, TNxLWord::wcOther);
}

}  // namespace
}  // namespace vettra
