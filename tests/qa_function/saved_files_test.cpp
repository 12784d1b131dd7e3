// The two files the QA function keeps between runs, to the byte.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "plugin/state_file.h"
#include "plugin/word_file.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::TestDataDir;
using testing::WriteFileBytes;

// Builds a state record field by field instead of through MakeStateRecord, so the tests can give
// the reader signatures, option counts and lengths that the writer does not produce. Bytes that no
// field covers stay zero, including the layout at 16 to 31. A size other than kStateRecordSize
// makes a record of the wrong length.
std::string Record(uint16_t signature, uint32_t mode, int32_t optionBits, int32_t options,
                   std::size_t size = kStateRecordSize) {
  std::string bytes(size, '\0');
  // Stores the lowest byte first whatever the machine's own byte order: signature 0x5AA5 becomes
  // A5 at offset 0 and 5A at offset 1. The bound on bytes.size() keeps a short record from being
  // written past its end.
  auto put = [&bytes](std::size_t offset, uint32_t value, int width) {
    for (int i = 0; i < width && offset + i < bytes.size(); ++i)
      bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(0, signature, 2);
  put(4, mode, 4);
  put(8, static_cast<uint32_t>(optionBits), 4);
  put(12, static_cast<uint32_t>(options), 4);
  return bytes;
}

TEST(StateRecord, WrittenRecordIsByteExact) {
  const std::string bytes = MakeStateRecord(1, 0x2B);
  ASSERT_EQ(bytes.size(), 256u);
  // Spelled out by hand rather than with Record, so that a shared mistake about offsets cannot
  // hide. The 12 at offset 8 is the option count the writer stores; the options themselves follow
  // at 12.
  std::string expected(256, '\0');
  expected[0] = '\xA5';
  expected[1] = '\x5A';
  expected[4] = 1;
  expected[8] = 12;
  expected[12] = 0x2B;
  EXPECT_EQ(bytes, expected);

  // The review window's layout follows the options: width, height, panel height, maximized.
  const std::string withLayout = MakeStateRecord(1, 0x2B, {700, 520, 150, true});
  // Each layout number takes four bytes, lowest first: 700 is 0x2BC, so BC 02; 520 is 0x208, so 08
  // 02; 150 is 0x96 and fits one byte. The maximized flag sits at 28. Offsets 0 to 15 keep the
  // values set above, as a layout must not disturb them.
  expected[16] = '\xBC';
  expected[17] = 2;
  expected[20] = 8;
  expected[21] = 2;
  expected[24] = '\x96';
  expected[28] = 1;
  EXPECT_EQ(withLayout, expected);
}

TEST(StateRecord, LayoutReadsAsStored) {
  struct Row {
    const char* name;
    std::string bytes;
    TWindowLayout layout;
  };
  // With bytes 16 to 31 all FF, width, height and panel height each read as -1, while the flag
  // reads as false because it is not 1.
  std::string damaged = Record(0x5AA5, 0, 6, 7);
  for (std::size_t i = 16; i < 32; ++i) damaged[i] = '\xFF';
  std::string maximizedTwo = MakeStateRecord(0, 7, {800, 600, 200, false});
  maximizedTwo[28] = 2;
  const Row rows[] = {
      {"an older version's record keeps none", Record(0x5AA5, 1, 6, 7), {}},
      {"written and read", MakeStateRecord(0, 7, {800, 600, 200, true}), {800, 600, 200, true}},
      // The window decides what it can use of damaged values.
      {"damaged values passed on", damaged, {-1, -1, -1, false}},
      {"only 1 is maximized", maximizedTwo, {800, 600, 200, false}},
  };
  // The rows go through ParseStateRecord alone, so a layout of zeros, as in the first row, has to
  // equal a default TWindowLayout.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto state = ParseStateRecord(row.bytes);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->Layout, row.layout);
  }
}

// Pins down what the reader accepts: the length must be exactly 256 bytes, while the signature is
// not compared. Empty options in a row mean that the record gives none, which differs from a
// stored options value of 0.
TEST(StateRecord, ReadingRules) {
  struct Row {
    const char* name;
    std::string bytes;
    bool used;
    uint8_t mode;
    std::optional<int32_t> options;
  };
  // The option count only decides whether the options are read; it does not mask them. A count of
  // 1 still yields 0x3F, and a count of 6 still yields 0x47, whose bit 6 a six-bit mask would
  // drop. The mode is the byte at offset 4 alone, so 0x0100 reads as 0 and 0x05 stays 5.
  const Row rows[] = {
      {"own record", Record(0x5AA5, 1, 6, 7), true, 1, 7},
      {"another signature is used", Record(0x1234, 0, 6, 0x21), true, 0, 0x21},
      {"255 bytes ignored", Record(0x5AA5, 0, 6, 0x21, 255), false, 0, {}},
      {"257 bytes ignored", Record(0x5AA5, 0, 6, 0x21, 257), false, 0, {}},
      {"empty ignored", std::string(), false, 0, {}},
      {"only the lowest mode byte", Record(0x5AA5, 0x0100, 6, 7), true, 0, 7},
      {"damaged mode byte kept", Record(0x5AA5, 0x05, 6, 7), true, 5, 7},
      {"option count 0 keeps options", Record(0x5AA5, 0, 0, 0x3F), true, 0, {}},
      {"negative option count keeps options", Record(0x5AA5, 1, -1, 0x3F), true, 1, {}},
      {"one option bit is enough", Record(0x5AA5, 1, 1, 0x3F), true, 1, 0x3F},
      {"six option bits of an older file", Record(0x5AA5, 1, 6, 0x21), true, 1, 0x21},
      {"high option bits passed on", Record(0x5AA5, 1, 6, 0x47), true, 1, 0x47},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto state = ParseStateRecord(row.bytes);
    ASSERT_EQ(state.has_value(), row.used);
    // An ignored record has no state to look into; the mode and options in such rows are only
    // fillers.
    if (!state) continue;
    EXPECT_EQ(state->WorkingMode, row.mode);
    EXPECT_EQ(state->Options, row.options);
  }
}

TEST(StateFile, SizesOnDiskDecide) {
  TempDir dir;
  const fs::path file = StateFilePath(dir.Path());
  EXPECT_EQ(file.filename(), "VettraQASpellerF1.cfg");
  EXPECT_FALSE(ReadStateFile(file).has_value()) << "missing file";

  // Each of these files starts with well-formed fields, and the 4096-byte one even holds a full
  // record at its start. Reading the first 256 bytes without checking the file's size would
  // wrongly accept it.
  for (std::size_t size : {std::size_t{255}, std::size_t{257}, std::size_t{4096}}) {
    WriteFileBytes(file, Record(0x5AA5, 0, 6, 0x3F, size));
    EXPECT_FALSE(ReadStateFile(file).has_value()) << size;
  }
  WriteFileBytes(file, Record(0xBEEF, 0, 6, 0x3F));
  const auto state = ReadStateFile(file);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->WorkingMode, 0);
  EXPECT_EQ(state->Options, 0x3F);

  // The file has to go first, since no folder can be created under a name that a file still holds.
  fs::remove(file);
  fs::create_directory(file);  // a folder in the file's place reads as missing
  EXPECT_FALSE(ReadStateFile(file).has_value());
}

TEST(StateFile, WriteReplacesWholeFileAndRoundTrips) {
  TempDir dir;
  const fs::path file = StateFilePath(dir.Path());
  // Longer than a record on purpose: a write that did not shorten the file would leave 744 old
  // bytes behind the new 256.
  WriteFileBytes(file, std::string(1000, 'x'));
  ASSERT_TRUE(WriteStateFile(file, 0, 0x24, {640, 480, 130, false}));
  EXPECT_EQ(ReadFileBytes(file), MakeStateRecord(0, 0x24, {640, 480, 130, false}));
  const auto state = ReadStateFile(file);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->WorkingMode, 0);
  EXPECT_EQ(state->Options, 0x24);
  EXPECT_EQ(state->Layout, (TWindowLayout{640, 480, 130, false}));
  // Only the file itself: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// A review left without OK saves its layout and nothing else: the decisions of the last OK, and
// whatever a newer version keeps further on in the record, stay to the byte.
TEST(StateFile, LayoutAloneLeavesTheRestOfTheRecord) {
  const TWindowLayout layout{900, 700, 180, true};
  // Signature 0x1234 and option count 6 both differ from what MakeStateRecord writes, and byte 100
  // lies beyond the known fields. Rebuilding the record instead of patching it would change all
  // three and fail the first row.
  std::string older = Record(0x1234, 1, 6, 0x21);
  older[100] = 'x';
  // Only the layout bytes that become non-zero are listed, because the older record has zeros
  // there: 900 is 0x384, so 84 03; 700 is BC 02; 180 is B4; maximized is 1.
  std::string expectedFromOlder = older;
  for (const auto& [offset, value] :
       {std::pair{16, 0x84}, {17, 3}, {20, 0xBC}, {21, 2}, {24, 0xB4}, {28, 1}})
    expectedFromOlder[offset] = static_cast<char>(value);
  struct Row {
    const char* name;
    // nullopt means that no file is there at all, unlike a file with unusable content.
    std::optional<std::string> before;
    std::string after;
  };
  const Row rows[] = {
      {"a record", older, expectedFromOlder},
      {"no file: a record with the mode and options in force", std::nullopt,
       MakeStateRecord(0, 0x47, layout)},
      {"255 bytes are no record", std::string(255, 'x'), MakeStateRecord(0, 0x47, layout)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const fs::path file = StateFilePath(dir.Path());
    if (row.before) WriteFileBytes(file, *row.before);
    // Mode 0 and options 0x47 are fallbacks, used only when no valid record exists. The first row
    // keeps its own mode 1 and options 0x21 despite them.
    ASSERT_TRUE(WriteStateLayout(file, layout, 0, 0x47));
    EXPECT_EQ(ReadFileBytes(file), row.after);
  }
  TempDir dir;
  // The parent folder is not created on the way; the call reports failure instead.
  EXPECT_FALSE(WriteStateLayout(dir.Path() / "missing" / "VettraQASpellerF1.cfg", layout, 0, 7));
}

// Failure comes back as false, not as an exception, for a missing folder as well as for an empty
// path.
TEST(StateFile, UnwritableFolderFailsQuietly) {
  TempDir dir;
  EXPECT_FALSE(WriteStateFile(dir.Path() / "missing" / "VettraQASpellerF1.cfg", 1, 7, {}));
  EXPECT_FALSE(WriteStateFile({}, 1, 7, {}));
  EXPECT_FALSE(WriteWordFile(dir.Path() / "missing" / "x.items", {u"a"}));
}

TEST(StateFolder, LivesInUserCacheAndIsPrivate) {
  testing::ScopedUserDirs dirs;
  const fs::path expected = dirs.Root() / "cache" / "Vettra";
  EXPECT_EQ(StateFolderPath(), expected);
  EXPECT_FALSE(fs::exists(expected)) << "working out the path alone creates nothing";
  EXPECT_EQ(PrepareStateFolder(), expected);
  struct stat st {};
  ASSERT_EQ(stat(expected.c_str(), &st), 0);
  // The mask leaves out the file type bits that st_mode also carries. 0700 gives access to the
  // owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(WordFilePath(expected).filename(), "VettraQASpellerF1.cfg.items");
}

// A state folder that links to another user's folder could hand batch runs a planted state.
TEST(StateFolder, LinkToAnotherUsersFolderIsNeitherReadNorChanged) {
  // Only root can give a folder away with chown, so the test cannot set up its case as an ordinary
  // user.
  if (::getuid() != 0) GTEST_SKIP() << "needs root to own a folder as another user";
  testing::ScopedUserDirs dirs;
  const fs::path foreign = dirs.Root() / "foreign";
  fs::create_directories(foreign);
  ::chmod(foreign.c_str(), 0755);
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  fs::create_directories(dirs.Root() / "cache");
  fs::create_directory_symlink(foreign, dirs.Root() / "cache" / "Vettra");
  // An empty path is how both functions refuse the folder, and WriteStateFile in turn fails on an
  // empty path.
  EXPECT_EQ(StateFolderPath(), fs::path());
  EXPECT_EQ(PrepareStateFolder(), fs::path());
  struct stat st {};
  ASSERT_EQ(stat(foreign.c_str(), &st), 0);
  // Still 0755 means that PrepareStateFolder did not follow the link and narrow the other user's
  // folder to 0700.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// Every word is closed by CR LF, the last one too, and no byte-order mark is written. An empty
// list gives zero bytes, not a lone line end.
TEST(WordFile, WrittenBytes) {
  const std::vector<std::u16string> words = {u"София", u"TCP", u"две думи"};
  EXPECT_EQ(MakeWordFile(words), platform::EncodeUtf16Le(u"София\r\nTCP\r\nдве думи\r\n"));
  EXPECT_EQ(MakeWordFile({}), "");
}

TEST(WordFile, ReadingRules) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> words;
  };
  // CR and LF each end a word and empty pieces are dropped, so CR LF needs no special case.
  // Nothing is trimmed: a line holding one tab is a word. The row with the zero passes the length
  // 8, because a string built from the pointer alone would stop at the zero.
  const Row rows[] = {
      {"empty", "", {}},
      {"last word without line end", platform::EncodeUtf16Le(u"a\r\nb"), {u"a", u"b"}},
      {"CR alone ends a word", platform::EncodeUtf16Le(u"a\rb\r"), {u"a", u"b"}},
      {"spaces stay part of the word", platform::EncodeUtf16Le(u" a \r\n\t\r\n"), {u" a ", u"\t"}},
      {"zero ends the text",
       platform::EncodeUtf16Le(std::u16string(u"a\r\nb\0c\r\n", 8)),
       {u"a", u"b"}},
      {"odd last byte ignored", platform::EncodeUtf16Le(u"ab\r\n") + "x", {u"ab"}},
      {"byte-order mark joins the first word",
       platform::EncodeUtf16Le(u"\uFEFFa\r\nb\r\n"),
       {u"\uFEFFa", u"b"}},
      {"only line ends", platform::EncodeUtf16Le(u"\r\n\n\r\r"), {}},
      {"duplicates are kept for the list to merge",
       platform::EncodeUtf16Le(u"a\r\na\r\n"),
       {u"a", u"a"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseWordFile(row.bytes), row.words);
  }
}

TEST(WordFile, LfOnlyAndBlankLineFilesReadLikeCrLf) {
  const fs::path data = TestDataDir() / "qa_function";
  const std::vector<std::u16string> expected = {u"София", u"TCP", u"две думи", u"sofia"};
  // The other files are measured against the same list, so the test stops here if the plain CR LF
  // file already reads wrongly.
  ASSERT_EQ(ReadWordFile(data / "words_crlf.items"), expected);
  EXPECT_EQ(ReadWordFile(data / "words_lf.items"), expected);
  EXPECT_EQ(ReadWordFile(data / "words_blank_lines.items"), expected);
  // Reading and writing again must give back the stored file byte for byte.
  EXPECT_EQ(MakeWordFile(expected), ReadFileBytes(data / "words_crlf.items"));
}

TEST(WordFile, RoundTripOnDisk) {
  TempDir dir;
  const fs::path file = dir.Path() / "w.items";
  EXPECT_TRUE(ReadWordFile(file).empty()) << "missing file";
  // The last word lies outside the basic plane and takes two UTF-16 units, which must both survive
  // the trip.
  const std::vector<std::u16string> words = {u"Ёж", u"x y", u"\U0001F600"};
  ASSERT_TRUE(WriteWordFile(file, words));
  EXPECT_EQ(ReadWordFile(file), words);
  ASSERT_TRUE(WriteWordFile(file, {}));
  EXPECT_EQ(ReadFileBytes(file), "") << "an empty list truncates the file";
}

}  // namespace
}  // namespace vettra
