/*
 * Checks how a list of addendums and their word files are found, read, changed and written in one
 * folder. The folder comes from the settings store; the list file in it holds a flag and a name
 * per line, and each name leads to a text file of words. Constructing a list reads only the
 * setting, and LoadFromDisk or a change of folder then brings in the list file. SaveToDisk writes
 * the list file first and the changed word files after it. The tests compare names, lines and
 * exact bytes on disk, so a change of format shows up here.
 */
#include "engine/addendum_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/norlith_error.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// The prefix ends in a dot because names are appended to it directly: with "Names" and ".txt" it
// gives "VettraQASpellerH_bg_BG.Names.txt".
constexpr std::u16string_view kBase = u"VettraQASpellerH_bg_BG.";
const std::string kBom = "\xEF\xBB\xBF";
// The two lines a new addendum starts with, as they stand in the file; the line ends are CR LF.
const std::string kHeader = "# Addendum file for Norlith Vettra Spell Checker\r\n#\r\n";

// Writes the high byte first, so U+0434 becomes 04 34. No byte order mark is added; the caller
// puts FE FF in front.
std::string Utf16Be(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c >> 8));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

platform::SettingsStore UserStore() {
  return platform::SettingsStore(platform::SettingsHive::CurrentUser);
}

std::u16string StoredFolder() {
  return UserStore()
      .ReadString(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue)
      .value_or(u"<none>");
}

// Keeps the order of the list and puts the flag before the name, so one comparison checks order,
// flags and spelling.
std::vector<std::u16string> Names(const TNxAddendumFilesList& list) {
  std::vector<std::u16string> names;
  for (int32_t i = 0; i < list.AddendumCount(); ++i) {
    const TNxAddendumFile* a = list.GetAddendum(i);
    names.push_back((a->IsActive() ? u"+" : u"-") + a->Name());
  }
  return names;
}

// Every test gets its own settings store and an addendum folder of its own.
class AddendumFilesTest : public ::testing::Test {
 protected:
  // The folder without its trailing delimiter, as a user would type it.
  std::u16string Dir() const { return platform::FromPath(folder_.Path()); }
  // Spelled out rather than asked from the list, so that the tests also pin down the name of the
  // file.
  fs::path ListPath() const { return folder_.Path() / "VettraQASpellerH_bg_BG.addendums.cfg"; }
  fs::path WordPath(const std::string& name) const {
    return folder_.Path() / ("VettraQASpellerH_bg_BG." + name + ".txt");
  }
  void StoreFolder(std::u16string_view dir) {
    UserStore().WriteString(TNxAddendumFilesList::kSettingsKey,
                            TNxAddendumFilesList::kSettingsValue, dir);
  }
  // A list whose folder is the test folder, read from the settings store as at plug-in load.
  std::unique_ptr<TNxAddendumFilesList> LoadedList() {
    // The setting has to be stored first, because the constructor reads it. A second call in the
    // same test opens what the first list left on disk.
    StoreFolder(Dir());
    auto list = std::make_unique<TNxAddendumFilesList>(std::u16string(kBase));
    list->LoadFromDisk();
    return list;
  }

  testing::ScopedUserDirs userDirs_;
  testing::TempDir folder_;
};

// --- the folder setting --------------------------------------------------------------------

TEST_F(AddendumFilesTest, FolderComesFromSettingsWithOneTrailingDelimiter) {
  // A bare folder gains a "/", and one that already ends in "/" does not get a second.
  StoreFolder(Dir());
  TNxAddendumFilesList fromBare{std::u16string(kBase)};
  EXPECT_EQ(fromBare.BaseDir(), Dir() + u"/");

  StoreFolder(Dir() + u"/");
  TNxAddendumFilesList fromDelimited{std::u16string(kBase)};
  EXPECT_EQ(fromDelimited.BaseDir(), Dir() + u"/");
  EXPECT_EQ(fromDelimited.ListFileName(), platform::FromPath(ListPath()));
  EXPECT_EQ(fromDelimited.AddendumCount(), 0) << "the constructor reads no file";
}

TEST_F(AddendumFilesTest, MissingOrVanishedFolderReadsAsEmpty) {
  TNxAddendumFilesList unset{std::u16string(kBase)};
  EXPECT_EQ(unset.BaseDir(), u"");

  // A folder that is set but does not exist reads the same as one never set, so an empty BaseDir
  // means in both cases that there is no folder to use.
  StoreFolder(Dir() + u"/gone");
  TNxAddendumFilesList vanished{std::u16string(kBase)};
  EXPECT_EQ(vanished.BaseDir(), u"");
}

TEST_F(AddendumFilesTest, FolderValueOfAnotherTypeRaises) {
  // A number where a text belongs raises from the constructor; it is not taken for a missing
  // folder.
  UserStore().WriteInteger(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue,
                           5);
  EXPECT_THROW(TNxAddendumFilesList(std::u16string(kBase)), platform::SettingsTypeError);
}

TEST_F(AddendumFilesTest, SetBaseDirWithTheCurrentFolderDoesNotReload) {
  auto list = LoadedList();
  // The unsaved entry and the deleted setting are the witnesses: a reload would drop the first,
  // and a write would bring back the second.
  list->AddAddendum(u"Unsaved");
  UserStore().DeleteValue(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue);

  list->SetBaseDir(Dir() + u"/");
  EXPECT_EQ(Names(*list), std::vector<std::u16string>{u"+Unsaved"});
  EXPECT_EQ(StoredFolder(), u"<none>") << "nothing written for an unchanged folder";
}

TEST_F(AddendumFilesTest, SetBaseDirWithoutTrailingDelimiterStoresAndReloads) {
  WriteFileBytes(ListPath(), platform::EncodeUtf16Le(u"1OnDisk\r\n"));
  auto list = LoadedList();  // BaseDir ends with '/'
  list->AddAddendum(u"Unsaved");

  // The folders are compared as text. The loaded list has the trailing "/" and this one has not,
  // so it counts as a new folder: the setting is written, the list file is read again and the
  // unsaved entry is gone.
  list->SetBaseDir(Dir());
  EXPECT_EQ(list->BaseDir(), Dir()) << "stored as given";
  EXPECT_EQ(StoredFolder(), Dir());
  EXPECT_EQ(Names(*list), std::vector<std::u16string>{u"+OnDisk"});
  // BaseDir has no delimiter now, yet the file name still gets one between folder and prefix.
  EXPECT_EQ(list->FindAddendum(u"OnDisk")->FileName(), platform::FromPath(WordPath("OnDisk")));
}

TEST_F(AddendumFilesTest, SetBaseDirToAnotherFolderReplacesTheList) {
  auto list = LoadedList();
  list->AddAddendum(u"Old");
  testing::TempDir other;
  WriteFileBytes(other.Path() / "VettraQASpellerH_bg_BG.addendums.cfg",
                 platform::EncodeUtf16Le(u"0New\r\n"));

  list->SetBaseDir(platform::FromPath(other.Path()));
  EXPECT_EQ(Names(*list), std::vector<std::u16string>{u"-New"});
  EXPECT_FALSE(fs::exists(ListPath())) << "the old list is dropped, not saved";
}

// --- the list file -------------------------------------------------------------------------

TEST_F(AddendumFilesTest, ListFileRoundTripsByteForByte) {
  // UTF-16LE without a mark and with CR LF is the form that saving produces, so an unchanged list
  // comes back with the same bytes.
  const std::string bytes = platform::EncodeUtf16Le(u"1Names\r\n0Places\r\n1Имена\r\n");
  WriteFileBytes(ListPath(), bytes);
  auto list = LoadedList();
  EXPECT_EQ(Names(*list), (std::vector<std::u16string>{u"+Names", u"-Places", u"+Имена"}));

  list->SaveToDisk();
  EXPECT_EQ(ReadFileBytes(ListPath()), bytes);
}

struct BufferCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  std::u16string text;
  std::vector<std::u16string> expected;  // '+' active, '-' inactive, then the name
};

class ListBufferTest : public AddendumFilesTest,
                       public ::testing::WithParamInterface<BufferCase> {};

TEST_P(ListBufferTest, Parses) {
  auto list = LoadedList();
  // Replaces the entries from a text alone; the disk plays no part in these cases.
  list->SetAsBuffer(GetParam().text);
  EXPECT_EQ(Names(*list), GetParam().expected);
}

// Only the flag '1' means active, so 'x' and '2' give inactive entries. A lone CR does not end a
// line: "1A\r1B" is one entry, "A\r1B", whose CR is then replaced to give "A_1B". A repeated name
// keeps its first spelling and takes the last flag, but only ASCII case is ignored, so two
// Cyrillic spellings stay apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBufferTest,
    ::testing::Values(
        BufferCase{"Empty", u"", {}},
        BufferCase{"LastLineWithoutLineEndKept", u"1A\r\n1B", {u"+A", u"+B"}},
        BufferCase{"OtherFlagIsInactive", u"xA\r\n2B\r\n1C\r\n", {u"-A", u"-B", u"+C"}},
        BufferCase{"EmptyLineIsInactiveEmptyName", u"\r\n", {u"-"}},
        BufferCase{"LoneLfEndsALine", u"1A\n0B\n", {u"+A", u"-B"}},
        BufferCase{"LoneCrIsNoLineEndButCannotNameAFile", u"1A\r1B\r\n", {u"+A_1B"}},
        BufferCase{"TwiceKeepsFirstSpellingLastFlag", u"1Names\r\n0NAMES\r\n", {u"-Names"}},
        BufferCase{"CyrillicCaseDiffers", u"1имена\r\n1Имена\r\n", {u"+имена", u"+Имена"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddendumFilesTest, AsBufferWritesFlagNameAndCrLf) {
  auto list = LoadedList();
  list->AddAddendum(u"One");
  list->AddAddendum(u"Two").SetIsActive(false);
  EXPECT_EQ(list->AsBuffer(), u"1One\r\n0Two\r\n");
}

TEST_F(AddendumFilesTest, MissingOrOddSizedListFile) {
  EXPECT_EQ(LoadedList()->AddendumCount(), 0);
  // A truncated file loses its broken last code unit, not the lines before it.
  WriteFileBytes(ListPath(), platform::EncodeUtf16Le(u"1A\r\n") + "\x31");
  EXPECT_EQ(Names(*LoadedList()), std::vector<std::u16string>{u"+A"});
}

struct ListFileCase {
  const char* name;
  std::string bytes;
};

class ListFileEncodingTest : public AddendumFilesTest,
                             public ::testing::WithParamInterface<ListFileCase> {};

// Lists written elsewhere are read as well, and saving writes the same names back in the
// system's own form.
TEST_P(ListFileEncodingTest, ReadsTheNamesAndSavesThemBack) {
  WriteFileBytes(ListPath(), GetParam().bytes);
  auto list = LoadedList();
  EXPECT_EQ(Names(*list), (std::vector<std::u16string>{u"+Names", u"-Имена"}));
  list->SaveToDisk();
  EXPECT_EQ(ReadFileBytes(ListPath()), platform::EncodeUtf16Le(u"1Names\r\n0Имена\r\n"));
}

// One UTF-16 case and two UTF-8 cases carry no mark, so there the encoding has to be told from the
// bytes alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileEncodingTest,
    ::testing::Values(ListFileCase{"Utf16WithoutLastLineEnd",
                                   platform::EncodeUtf16Le(u"1Names\r\n0Имена")},
                      ListFileCase{"Utf16WithMark",
                                   "\xFF\xFE" + platform::EncodeUtf16Le(u"1Names\r\n0Имена\r\n")},
                      ListFileCase{"Utf8WithMark", kBom + "1Names\r\n0Имена\r\n"},
                      ListFileCase{"Utf8WithoutMarkLf", "1Names\n0Имена\n"},
                      ListFileCase{"Utf8WithoutLastLineEnd", "1Names\r\n0Имена"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddendumFilesTest, ListThatLostNamesNobodyRemovedIsNotWritten) {
  const std::string bytes = platform::EncodeUtf16Le(u"1A\r\n1B\r\n1C\r\n");
  WriteFileBytes(ListPath(), bytes);
  auto list = LoadedList();
  // B and C vanish here without DeleteAddendum, so the save takes them for lost and leaves the
  // file as it is.
  list->SetAsBuffer(u"1A\r\n");
  list->SaveToDisk();
  EXPECT_EQ(ReadFileBytes(ListPath()), bytes);
  // Names the user deletes do go.
  list->SetAsBuffer(u"1A\r\n1B\r\n1C\r\n");
  list->DeleteAddendum(u"B");
  list->SaveToDisk();
  EXPECT_EQ(ReadFileBytes(ListPath()), platform::EncodeUtf16Le(u"1A\r\n1C\r\n"));
}

TEST_F(AddendumFilesTest, UnreadableListFileIsNotOverwritten) {
  if (::getuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string bytes = platform::EncodeUtf16Le(u"1A\r\n");
  WriteFileBytes(ListPath(), bytes);
  fs::permissions(ListPath(), fs::perms::none);
  auto list = LoadedList();
  // The load could not read the file and the list is empty; writing it now would wipe out the
  // names on disk.
  list->SaveToDisk();
  // The rights have to come back before the test itself can read the file.
  fs::permissions(ListPath(), fs::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(ListPath()), bytes);
}

TEST_F(AddendumFilesTest, UnwritableListFileIsSwallowedButWordFilesAreStillWritten) {
  auto list = LoadedList();
  list->AddAddendum(u"Words").Add(u"дума");
  fs::create_directory(ListPath());  // nothing can replace a folder

  // A failure on the list file is swallowed and the word files still follow, whereas a word file
  // that cannot be written raises.
  EXPECT_NO_THROW(list->SaveToDisk());
  EXPECT_TRUE(fs::is_directory(ListPath()));
  EXPECT_EQ(ReadFileBytes(WordPath("Words")), kBom + kHeader + "дума\r\n");
}

TEST_F(AddendumFilesTest, EmptyFolderSavesNothing) {
  TNxAddendumFilesList list{std::u16string(kBase)};
  ASSERT_EQ(list.BaseDir(), u"");
  TNxAddendumFile& words = list.AddAddendum(u"Words");
  words.Add(u"дума");
  EXPECT_EQ(words.FileName(), u"") << "no file outside a chosen folder";

  list.SaveToDisk();
  // Saving through the list passes over the addendum in silence and keeps it dirty, so the word is
  // not taken for saved; saving the addendum directly raises.
  EXPECT_TRUE(words.IsDirty());
  EXPECT_THROW(words.SaveToDisk(), ENorlith);
  EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

// --- names and file names ------------------------------------------------------------------

TEST_F(AddendumFilesTest, FindAddendumIgnoresOnlyAsciiCase) {
  auto list = LoadedList();
  TNxAddendumFile& names = list->AddAddendum(u"names");
  TNxAddendumFile& cyr = list->AddAddendum(u"думи");
  // The pointers are compared after a second addendum has been added, so growth of the list must
  // not move the objects it has handed out.
  EXPECT_EQ(list->FindAddendum(u"NAMES"), &names);
  // Adding a name that is already there returns the existing addendum instead of making another.
  EXPECT_EQ(&list->AddAddendum(u"Names"), &names);
  EXPECT_EQ(list->FindAddendum(u"думи"), &cyr);
  EXPECT_EQ(list->FindAddendum(u"Думи"), nullptr);
  EXPECT_EQ(list->FindAddendum(u"name"), nullptr);
  EXPECT_EQ(list->AddendumCount(), 2);
  // An index past the end or below zero gives null.
  EXPECT_EQ(list->GetAddendum(2), nullptr);
  EXPECT_EQ(list->GetAddendum(-1), nullptr);
}

struct NameCase {
  const char* name;
  std::u16string given;
  std::u16string expected;
};

class FileNameTest : public AddendumFilesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileNameTest, ReplacesWhatAFileNameCannotHold) {
  auto list = LoadedList();
  TNxAddendumFile& a = list->AddAddendum(GetParam().given);
  // The name itself is changed, not just the file name, so the list and the disk agree on the
  // spelling.
  EXPECT_EQ(a.Name(), GetParam().expected) << "replaced as soon as the addendum exists";
  EXPECT_EQ(a.FileName(), Dir() + u"/" + std::u16string(kBase) + GetParam().expected + u".txt");
}

// Each reserved or control character becomes one underscore: nine reserved characters give nine
// underscores. An unpaired surrogate becomes U+FFFD instead, while a proper pair is kept. The name
// ".." can stay, because the prefix in front makes it part of a longer file name. The NUL case
// gives its length, since the literal would otherwise end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameTest,
    ::testing::Values(NameCase{"Plain", u"Names", u"Names"},
                      NameCase{"Cyrillic", u"Имена", u"Имена"}, NameCase{"Slash", u"a/b", u"a_b"},
                      NameCase{"AllReserved", u"\"*/:<>?\\|", u"_________"},
                      NameCase{"DotsStayInTheFolder", u"..", u".."},
                      NameCase{"Nul", std::u16string(u"a\0b", 3), u"a_b"},
                      NameCase{"ControlCharacters", u"\x01\t\x1F\x7F\x85x", u"_____x"},
                      NameCase{"SpacesKept", u" a b ", u" a b "},
                      NameCase{"UnpairedSurrogates",
                               u"a\xD800"
                               u"b\xDC00",
                               u"a\uFFFD"
                               u"b\uFFFD"},
                      NameCase{"SurrogatePairKept", u"a\U0001F600", u"a\U0001F600"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddendumFilesTest, DamagedListFileNameStaysInsideTheFolder) {
  // The length 9 covers the flag, the six characters "../x", NUL and "y", and CR LF. The slash and
  // the NUL are both replaced, so no path leads out of the folder.
  WriteFileBytes(ListPath(), platform::EncodeUtf16Le(std::u16string(u"1../x\0y\r\n", 9)));
  auto list = LoadedList();
  ASSERT_EQ(list->AddendumCount(), 1);
  TNxAddendumFile& a = *list->GetAddendum(0);
  EXPECT_EQ(a.Name(), u".._x_y");
  a.Add(u"дума");
  list->SaveToDisk();
  EXPECT_TRUE(fs::exists(WordPath(".._x_y")));
  EXPECT_EQ(ReadFileBytes(ListPath()), platform::EncodeUtf16Le(u"1.._x_y\r\n"))
      << "the repaired name is saved";
}

// Names that differ only where the file name is repaired stand for one file, so for one
// addendum: two would each save over the other's words.
TEST_F(AddendumFilesTest, NamesOfOneFileGiveOneAddendum) {
  // Repair turns "a/b" into "a_b", and both unpaired surrogates into U+FFFD, so four lines give
  // two addendums. The second line of each pair has flag 0, so both end up inactive.
  WriteFileBytes(ListPath(), platform::EncodeUtf16Le(u"1a_b\r\n0a/b\r\n1x\xD800\r\n0x\xDC00\r\n"));
  auto list = LoadedList();
  EXPECT_EQ(Names(*list), (std::vector<std::u16string>{u"-a_b", u"-x\xFFFD"}))
      << "first spelling (repaired), last flag";
  // "A:B" is repaired to "A_B" and then matches "a_b" without regard to ASCII case.
  EXPECT_EQ(&list->AddAddendum(u"A:B"), list->GetAddendum(0));
  EXPECT_EQ(list->AddendumCount(), 2);

  const std::u16string buffer = list->AsBuffer();
  list->SetAsBuffer(buffer);
  EXPECT_EQ(list->AsBuffer(), buffer) << "the list text reads back as written";
}

// --- addendum word files -------------------------------------------------------------------

TEST_F(AddendumFilesTest, NewAddendumHasHeaderAndIsWrittenWithBomAndCrLf) {
  auto list = LoadedList();
  TNxAddendumFile& a = list->AddAddendum(u"Names");
  EXPECT_TRUE(a.IsActive());
  EXPECT_FALSE(a.IsDirty());
  // -1 stands for an addendum that has no file on disk yet.
  EXPECT_EQ(a.TimeStamp(), -1);
  EXPECT_EQ(a.Entries(), (std::vector<std::u16string>{
                             u"# Addendum file for Norlith Vettra Spell Checker", u"#"}));
  // The header lines alone do not make the addendum dirty, so this save writes the list file but
  // no word file.
  list->SaveToDisk();
  EXPECT_FALSE(fs::exists(WordPath("Names"))) << "a clean addendum is not written";

  a.Add(u"Норлит");
  a.Add(u"Vettra");
  list->SaveToDisk();
  EXPECT_FALSE(a.IsDirty());
  EXPECT_EQ(ReadFileBytes(WordPath("Names")), kBom + kHeader + "Норлит\r\nVettra\r\n");
  EXPECT_EQ(ReadFileBytes(ListPath()), platform::EncodeUtf16Le(u"1Names\r\n"));
}

TEST_F(AddendumFilesTest, AddRefusesOnlyAnExactDuplicate) {
  auto list = LoadedList();
  TNxAddendumFile& a = list->AddAddendum(u"Names");
  a.Add(u"София");
  // Saving clears the dirty flag, so the checks below show whether an Add changed anything.
  a.SaveToDisk();
  a.Add(u"София");
  EXPECT_FALSE(a.IsDirty());
  a.Add(u"#");
  EXPECT_FALSE(a.IsDirty()) << "the header line counts as a line";
  // Case and a leading blank make a different line. Two header lines and three words make the five
  // entries.
  a.Add(u"софия");
  a.Add(u" София");
  EXPECT_TRUE(a.IsDirty());
  EXPECT_EQ(a.Entries().size(), 5u);
}

struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::u16string> expected;
};

class WordFileReadTest : public AddendumFilesTest,
                         public ::testing::WithParamInterface<ReadCase> {};

TEST_P(WordFileReadTest, Reads) {
  // Files without a mark are in the ANSI code page; pick one that is not UTF-8.
  testing::ScopedEnv ansi("VETTRA_ANSI_CODEPAGE", "1251");
  // Makes the reader look at the variable just set instead of a code page it already holds.
  platform::ResetAnsiCodePage();
  WriteFileBytes(WordPath("W"), GetParam().bytes);
  auto list = LoadedList();
  // The word file is read as the addendum is created, which is why the code page can be reset
  // before the lines are compared.
  TNxAddendumFile& a = list->AddAddendum(u"W");
  platform::ResetAnsiCodePage();
  EXPECT_EQ(a.Entries(), GetParam().expected);
  EXPECT_NE(a.TimeStamp(), -1);
}

// In code page 1251 the bytes E4 F3 EC E0 are "дума". Here, unlike in the list file, a lone CR
// ends a line: in "a\r\n\r\n\n\rb" the CR LF, the LF and the CR after the first line each close an
// empty one, which makes three.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordFileReadTest,
    ::testing::Values(
        ReadCase{"Utf8Bom", kBom + "#\r\nдума\r\n", {u"#", u"дума"}},
        ReadCase{"Utf16LeBom",
                 "\xFF\xFE" + platform::EncodeUtf16Le(u"дума\r\nслово"),
                 {u"дума", u"слово"}},
        ReadCase{"Utf16BeBom", "\xFE\xFF" + Utf16Be(u"дума\nслово\n"), {u"дума", u"слово"}},
        ReadCase{"AnsiWithoutBom", "\xE4\xF3\xEC\xE0\r\n", {u"дума"}},
        ReadCase{"MixedLineEnds", kBom + "a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
        ReadCase{"EmptyLinesKept", kBom + "a\r\n\r\n\n\rb", {u"a", u"", u"", u"", u"b"}},
        ReadCase{"EmptyFileGetsHeader",
                 kBom,
                 {u"# Addendum file for Norlith Vettra Spell Checker", u"#"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddendumFilesTest, RefreshKeepsUnsavedLinesWhileTheFileIsUnchanged) {
  WriteFileBytes(WordPath("W"), kBom + "one\r\n");
  auto list = LoadedList();
  TNxAddendumFile& a = list->AddAddendum(u"W");
  a.Add(u"two");

  list->Refresh();
  EXPECT_EQ(a.Entries(), (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_TRUE(a.IsDirty());

  // Someone edits the file: its lines replace the unsaved ones; the dirty flag stays as it was.
  WriteFileBytes(WordPath("W"), kBom + "three\r\n");
  // A rewrite within the same tick of the clock could leave the file time unchanged, so it is
  // moved on by five seconds to make the change visible.
  fs::last_write_time(WordPath("W"), fs::last_write_time(WordPath("W")) + std::chrono::seconds(5));
  list->Refresh();
  EXPECT_EQ(a.Entries(), std::vector<std::u16string>{u"three"});
  EXPECT_TRUE(a.IsDirty());

  // A file that disappears leaves the header lines.
  fs::remove(WordPath("W"));
  a.Refresh();
  EXPECT_EQ(a.Entries().size(), 2u);
  EXPECT_EQ(a.TimeStamp(), -1);
}

TEST_F(AddendumFilesTest, SavedAddendumReadsBackTheSame) {
  auto list = LoadedList();
  TNxAddendumFile& a = list->AddAddendum(u"W");
  for (std::u16string_view w : {u"Норлит", u"New York", u"l\u2019eau"}) a.Add(w);
  const std::vector<std::u16string> lines = a.Entries();
  list->SaveToDisk();

  auto again = LoadedList();
  // Looked up in lower case: the ASCII case of a name does not matter after a reload either.
  EXPECT_EQ(again->FindAddendum(u"w")->Entries(), lines);
}

TEST_F(AddendumFilesTest, UnwritableAddendumFileRaisesAndKeepsItDirty) {
  auto list = LoadedList();
  TNxAddendumFile& a = list->AddAddendum(u"W");
  a.Add(u"дума");
  // A folder in the place of the word file makes the write fail, even for root.
  fs::create_directory(WordPath("W"));
  EXPECT_THROW(list->SaveToDisk(), ENorlith);
  EXPECT_TRUE(a.IsDirty());
  EXPECT_EQ(ReadFileBytes(ListPath()), platform::EncodeUtf16Le(u"1W\r\n"))
      << "the list file was written first";
  // The writer leaves no temporary file behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_.Path())) ++files;
  // The two entries are the list file and the folder that blocks the word file.
  EXPECT_EQ(files, 2);
}

TEST_F(AddendumFilesTest, DeleteAddendumRemovesTheFileButNotTheListEntryUntilSaved) {
  WriteFileBytes(ListPath(), platform::EncodeUtf16Le(u"1Keep\r\n1Drop\r\n"));
  WriteFileBytes(WordPath("Drop"), kBom + kHeader);
  auto list = LoadedList();

  // The word file goes at once and the name is matched without regard to ASCII case; the list file
  // keeps the old entry until SaveToDisk.
  list->DeleteAddendum(u"DROP");
  EXPECT_FALSE(fs::exists(WordPath("Drop")));
  EXPECT_EQ(Names(*list), std::vector<std::u16string>{u"+Keep"});
  EXPECT_EQ(ReadFileBytes(ListPath()), platform::EncodeUtf16Le(u"1Keep\r\n1Drop\r\n"));

  list->DeleteAddendum(u"Missing");  // no match: nothing happens
  list->DeleteAddendum(u"Keep");     // no file to delete: still removed from the list
  EXPECT_EQ(list->AddendumCount(), 0);
  list->SaveToDisk();
  // Both names were deleted on purpose, so an empty list may replace the file, unlike names that
  // were merely lost.
  EXPECT_EQ(ReadFileBytes(ListPath()), "");
}

}  // namespace
}  // namespace vettra
