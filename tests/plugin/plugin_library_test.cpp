// The built plug-in, loaded at run time as the host loads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "platform/library.h"
#include "plugin/exports.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

const std::filesystem::path kPlugin = testing::BinDir() / "VettraQASpellerH_bg_BG.so";

// Runs nm on the library and collects the names of the dynamic symbols it defines. If the command
// cannot be started the set is empty, which then fails the comparison with the expected names.
std::set<std::string> DefinedDynamicSymbols(const std::filesystem::path& library) {
  std::string command = "nm -D --defined-only '" + library.string() + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, type, name;
    // A line counts only if it has all three fields. A symbol version is cut off at the first '@',
    // so "name@@V1" gives "name"; without an '@' the whole name is kept.
    if (fields >> address >> type >> name) names.insert(name.substr(0, name.find('@')));
  }
  pclose(pipe);
  return names;
}

TEST(PluginLibraryTest, ExportsExactlyTheElevenEntryPoints) {
  std::set<std::string> expected(std::begin(kExportNames), std::end(kExportNames));
  // The sets must be equal, so a helper symbol that leaks out of the library fails the test just
  // as a missing entry point does.
  EXPECT_EQ(DefinedDynamicSymbols(kPlugin), expected);
}

TEST(PluginLibraryTest, PublishesTheSpellCheckDeclaration) {
  std::string error;
  // The function pointers and the texts they return lie inside the loaded library, so plugin has
  // to stay in scope until the last check.
  auto plugin = platform::DynamicLibrary::Open(kPlugin, error);
  ASSERT_TRUE(plugin) << error;
  auto declareName = reinterpret_cast<TGetDeclareNameExport>(plugin->Symbol("GetDeclareName"));
  auto declareInfo = reinterpret_cast<TGetDeclareInfoExport>(plugin->Symbol("GetDeclareInfo"));
  auto first = reinterpret_cast<TGetFirstFunctionExport>(plugin->Symbol("GetFirstFunction"));
  auto next = reinterpret_cast<TGetNextFunctionExport>(plugin->Symbol("GetNextFunction"));
  auto name = reinterpret_cast<TGetFunctionNameExport>(plugin->Symbol("GetFunctionName"));
  ASSERT_TRUE(declareName && declareInfo && first && next && name);

  EXPECT_EQ(std::u16string(declareName()), u"Spellcheck");
  const TQAPluginDeclareInfo* info = declareInfo();
  EXPECT_EQ(std::u16string(info->Description), u"Spell checker");
  EXPECT_EQ(std::u16string(info->Keywords), u"Spelling, spell check");
  EXPECT_EQ(info->AllowsUnicode, 0);
  EXPECT_EQ(static_cast<uint32_t>(info->AllowsAnsi), 0xFFFFFFFFu);
  // Asked before the first function, the enumeration has nothing to continue from and answers 0.
  EXPECT_EQ(next(), 0);
  EXPECT_EQ(first(), 1);
  EXPECT_EQ(next(), 0);
  EXPECT_STREQ(name(1), "Bulgarian");
  EXPECT_STREQ(name(2), "");
}

}  // namespace
}  // namespace vettra
