/*
 * Checks a store of typed values kept as JSON and addressed by a key path and a value name. A
 * store is opened either for a hive, with the user folders redirected for the test, or directly on
 * a file. The tests cover instances that see each other's changes, reads of the wrong type, and
 * files whose content cannot be used.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace vettra::platform {
namespace {

// Each backslash is doubled for C++ alone; in the JSON literals further down it is written four
// times, because JSON escapes it once more.
constexpr std::u16string_view kKey = u"Software\\Norlith\\Vettra\\Speller";

TEST(SettingsStoreTest, WrittenByOneInstanceReadByAnother) {
  testing::ScopedUserDirs dirs;
  SettingsStore writer(SettingsHive::CurrentUser);
  writer.WriteString(kKey, u"AddendumsDir", u"/home/ана/Речници/");
  writer.WriteInteger(kKey, u"Count", -5);
  SettingsStore reader(SettingsHive::CurrentUser);
  EXPECT_EQ(reader.ReadString(kKey, u"AddendumsDir"), u"/home/ана/Речници/");
  EXPECT_EQ(reader.ReadInteger(kKey, u"Count"), -5);
  EXPECT_EQ(reader.ReadString(kKey, u"Missing"), std::nullopt);
  EXPECT_EQ(reader.ReadString(u"Software\\Other", u"AddendumsDir"), std::nullopt);
  // The machine-wide hive is a store of its own.
  EXPECT_EQ(SettingsStore(SettingsHive::LocalMachine).ReadString(kKey, u"AddendumsDir"),
            std::nullopt);
  // The writer was opened before this deletion, so the next line shows that it does not go on
  // answering with what it wrote itself.
  reader.DeleteValue(kKey, u"AddendumsDir");
  EXPECT_EQ(writer.ReadString(kKey, u"AddendumsDir"), std::nullopt);
}

TEST(SettingsStoreTest, ValueOfAnotherTypeRaises) {
  testing::ScopedUserDirs dirs;
  SettingsStore store(SettingsHive::CurrentUser);
  store.WriteInteger(kKey, u"AddendumsDir", 3);
  // A wrong type raises, while a missing value gives nullopt, so a caller can tell the two apart.
  EXPECT_THROW(store.ReadString(kKey, u"AddendumsDir"), SettingsTypeError);
  store.WriteString(kKey, u"Count", u"3");
  EXPECT_THROW(store.ReadInteger(kKey, u"Count"), SettingsTypeError);
}

TEST(SettingsStoreTest, DamagedFileReadsAsEmpty) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.Path() / "settings.json", "{ not json");
  SettingsStore store(dir.Path() / "settings.json");
  EXPECT_EQ(store.ReadString(kKey, u"AddendumsDir"), std::nullopt);
  // Damaged content does not block later writes: the store takes a value and gives it back.
  store.WriteString(kKey, u"AddendumsDir", u"x");
  EXPECT_EQ(store.ReadString(kKey, u"AddendumsDir"), u"x");
}

// Nesting this deep overflowed the stack when the parsed value was copied and freed.
TEST(SettingsStoreTest, DeeplyNestedFileReadsAsEmpty) {
  testing::TempDir dir;
  const auto file = dir.Path() / "settings.json";
  constexpr int kLevels = 100000;
  std::string deep =
      "{\"Software\\\\Norlith\\\\Vettra\\\\Speller\": {\"AddendumsDir\": \"/x\", \"Deep\": ";
  for (int i = 0; i < kLevels; ++i) deep += "{\"a\":";
  deep += "1";
  // Every level opened one brace, so kLevels braces close them, and the last two close the key and
  // the root. The text is therefore well-formed JSON and only its depth is at fault; even
  // AddendumsDir, which stands before the deep part, must read as missing.
  deep += std::string(kLevels, '}');
  deep += "}}";
  testing::WriteFileBytes(file, deep);
  SettingsStore store(file);
  EXPECT_EQ(store.ReadString(kKey, u"AddendumsDir"), std::nullopt);
  // Nesting that values may have still reads.
  testing::WriteFileBytes(
      file,
      "{\"Software\\\\Norlith\\\\Vettra\\\\Speller\": {\"AddendumsDir\": \"/x\", "
      "\"Deep\": [[[{\"a\": [1]}]]]}}");
  // The store is the one that just read the deep file as empty, so it must notice that the file
  // was replaced and not keep its earlier answer.
  EXPECT_EQ(store.ReadString(kKey, u"AddendumsDir"), u"/x");
}

}  // namespace
}  // namespace vettra::platform
