// The version reader on the built plug-in, on files without a block and on damaged copies.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "about/about_rules.h"
#include "about/version_block.h"
#include "about/version_info.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

fs::path PluginFile() {
  return testing::BinDir() / "VettraQASpellerH_bg_BG.so";
}

std::string Utf8(const std::u16string& aText) {
  return platform::Utf16ToUtf8(aText);
}

TEST(VersionInfo, ThePluginFileCarriesItsVersionLineAndTexts) {
  TFixedFileInfo info{};
  ASSERT_TRUE(ReadFixedFileInfo(PluginFile(), info));
  EXPECT_EQ(info.dwSignature, kFixedFileInfoSignature);
  EXPECT_EQ(Utf8(VersionLine(&info)), "Version 2.0 Build (0.2)");

  TVersionStrings strings;
  ASSERT_TRUE(ReadVersionStrings(PluginFile(), strings));
  EXPECT_EQ(Utf8(strings.FileDescription), "Norlith Vettra Spell Checker (Bulgarian)");
  // The title drops the leading company word: "Norlith Vettra Spell Checker (Bulgarian)" becomes
  // "Vettra Spell Checker (Bulgarian)".
  EXPECT_EQ(Utf8(AboutTitle(strings.FileDescription, u"vettra-qa")),
            "Vettra Spell Checker (Bulgarian)");
  EXPECT_EQ(Utf8(strings.CompanyName), "Norlith");
  EXPECT_EQ(Utf8(strings.ProductVersion), "2.0.0.2");
  EXPECT_EQ(Utf8(strings.FileVersion), "2.0.0.2");
  EXPECT_EQ(Utf8(strings.OriginalFilename), "VettraQASpellerH_bg_BG.so");
  EXPECT_EQ(Utf8(strings.InternalName), "VettraQASpellerH_bg_BG");
  EXPECT_EQ(Utf8(strings.ShortFileVersion), "2.0");
  EXPECT_TRUE(strings.Comments.empty());
}

TEST(VersionInfo, FilesWithoutABlockGiveFalseAndEmptyTexts) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path() / "plain.txt", "not an ELF file at all");
  testing::WriteFileBytes(dir.Path() / "empty", "");
  const fs::path files[] = {dir.Path() / "plain.txt", dir.Path() / "empty",
                            dir.Path() / "missing.so", testing::BinDir() / "libhunspell.so",
                            dir.Path()};
  for (const fs::path& file : files) {
    TVersionStrings strings;
    // A text set beforehand shows that a failed read clears the caller's structure instead of
    // leaving old values in it.
    strings.FileDescription = u"left over";
    TFixedFileInfo info{};
    EXPECT_FALSE(ReadVersionStrings(file, strings)) << file;
    EXPECT_TRUE(strings.FileDescription.empty()) << file;
    EXPECT_FALSE(ReadFixedFileInfo(file, info)) << file;
    // A null record gives this fixed fallback line instead of failing.
    EXPECT_EQ(Utf8(VersionLine(nullptr)), "Version 1.0 Build (0.0)");
  }
}

// Cut copies and copies with a damaged block: never a crash, never a half-read block.
TEST(VersionInfo, DamagedCopiesAreRefused) {
  const std::string plugin = testing::ReadFileBytes(PluginFile());
  // The magic also stands in the reader's code (compared as one 8-byte immediate): the block
  // is the occurrence followed by the fixed record's signature.
  const std::string magic(kVersionBlockMagic, 8);
  std::size_t at = plugin.find(magic);
  // The signature is four bytes at offset 16, so a match is examined only while 20 bytes from it
  // still lie inside the file.
  while (at != std::string::npos && at + 20 <= plugin.size()) {
    uint32_t signature = 0;
    std::memcpy(&signature, plugin.data() + at + 16, sizeof signature);
    if (signature == kFixedFileInfoSignature) break;
    at = plugin.find(magic, at + 1);
  }
  ASSERT_NE(at, std::string::npos);
  TempDir dir;
  const fs::path copy = dir.Path() / "copy.so";

  // The cuts fall inside the ELF header (3, 20 and 63 bytes, where a 64-bit header has 64), just
  // before the block, 30 bytes into it, at the middle and one byte short of the end.
  for (std::size_t length : {std::size_t{3}, std::size_t{20}, std::size_t{63}, at, at + 30,
                             plugin.size() / 2, plugin.size() - 1}) {
    testing::WriteFileBytes(copy, plugin.substr(0, length));
    TVersionStrings strings;
    EXPECT_FALSE(ReadVersionStrings(copy, strings)) << "cut at " << length;
  }

  // Offsets count from the start of the block: the magic fills bytes 0 to 7, the size stands at 8
  // and the fixed record starts at 16. A size of 12 therefore ends before the record, and 0x10000,
  // or 65536, runs past the section.
  struct {
    const char* name;
    std::size_t offset;
    uint32_t value;
  } const damages[] = {{"magic", 0, 0x41414141},
                       {"size past the section", 8, 0x10000},
                       {"size below the header", 8, 12}};
  for (const auto& damage : damages) {
    std::string bytes = plugin;
    std::memcpy(bytes.data() + at + damage.offset, &damage.value, sizeof damage.value);
    testing::WriteFileBytes(copy, bytes);
    TVersionStrings strings;
    EXPECT_FALSE(ReadVersionStrings(copy, strings)) << damage.name;
  }

  std::string signature = plugin;
  // The two readers check different parts: without its signature the fixed record is refused,
  // while the texts are still found.
  signature[at + 16] = 0;  // the fixed record's signature
  testing::WriteFileBytes(copy, signature);
  TFixedFileInfo info{};
  TVersionStrings strings;
  EXPECT_FALSE(ReadFixedFileInfo(copy, info));
  EXPECT_TRUE(ReadVersionStrings(copy, strings));
  EXPECT_EQ(Utf8(strings.ProductName), "Norlith Vettra Spell Checker");
}

TEST(VersionInfo, QueriesFollowTheTranslationAndIgnoreTheCaseOfKeys) {
  const std::optional<std::string> block = ReadVersionBlock(PluginFile());
  ASSERT_TRUE(block);
  auto text = [&](std::u16string_view aPath) {
    std::optional<std::string> value = QueryVersionValue(*block, aPath);
    return value ? Utf8(platform::DecodeUtf16Le(*value)) : std::string("<none>");
  };
  EXPECT_EQ(text(u"\\StringFileInfo\\040904B0\\CompanyName"), "Norlith");
  EXPECT_EQ(text(u"\\stringfileinfo\\040904b0\\originalfilename"), "VettraQASpellerH_bg_BG.so");
  // A translation that the block lacks, a key that is only the beginning of a real one, and an
  // empty key find nothing.
  EXPECT_EQ(text(u"\\StringFileInfo\\0C0A04E4\\CompanyName"), "<none>");
  EXPECT_EQ(text(u"\\StringFileInfo\\040904B0\\Company"), "<none>");
  EXPECT_EQ(text(u"\\StringFileInfo\\040904B0\\"), "<none>");
  const std::optional<std::string> translation =
      QueryVersionValue(*block, u"\\VarFileInfo\\Translation");
  ASSERT_TRUE(translation && translation->size() == 4);
  // The four bytes are two little-endian words, 0x0409 and 0x04B0, the same digits as in the table
  // name 040904B0 queried above.
  EXPECT_EQ(std::string(*translation), std::string("\x09\x04\xB0\x04", 4));
}

TEST(VersionInfo, TheModuleReadsItsOwnBlockOnce) {
  const TVersionStrings* strings = ModuleVersionStrings();
  ASSERT_NE(strings, nullptr);
  // Getting the same pointer again shows that the texts are kept after the first call. They belong
  // to this test program, so they differ from the plug-in's.
  EXPECT_EQ(strings, ModuleVersionStrings());
  EXPECT_EQ(Utf8(strings->Comments), "Checks the version reader");
  EXPECT_EQ(Utf8(strings->FileDescription), "Norlith Vettra version reader test");
}

}  // namespace
}  // namespace vettra
