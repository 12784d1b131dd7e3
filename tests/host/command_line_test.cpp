// vettra-qa's command line as a user meets it: --version, and the man page and the bash
// completion naming exactly the options that --help names.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using vettra::testing::BinDir;
using vettra::testing::ReadFileBytes;
using vettra::testing::TempDir;

vettra::testing::TChildRun RunHost(const std::vector<std::string>& args) {
  return vettra::testing::RunChild(BinDir() / "vettra-qa", args,
                                   {"VETTRA_QA_REVIEW", "DISPLAY", "WAYLAND_DISPLAY", "NO_COLOR"},
                                   {});
}

// The option names a text mentions: --long ones anywhere, -x ones standing alone.
std::set<std::string> OptionNames(const std::string& text) {
  std::set<std::string> names;
  static const std::regex option(R"((?:^|[\s,"(|])(--?[a-z][a-z-]*)(?=[\s,")|=]|$))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  return names;
}

std::string Joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

TEST(HostCommandLine, VersionNamesTheProgramAndThePluginFromItsVersionBlock) {
  const vettra::testing::TChildRun run = RunHost({"--version"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::string plugin = (BinDir() / "VettraQASpellerH_bg_BG.so").string();
  EXPECT_EQ(run.Out, "vettra-qa " VETTRA_VERSION "\nplug-in " VETTRA_VERSION
                     " (Norlith Vettra Spell Checker (Bulgarian)): " +
                         plugin + "\n");
  EXPECT_EQ(run.Err, "");

  const vettra::testing::TChildRun other =
      RunHost({"--version", "--plugin", VETTRA_RECORDING_PLUGIN});
  EXPECT_EQ(other.Exit, 0) << other.Err;
  EXPECT_EQ(other.Out, "vettra-qa " VETTRA_VERSION "\nplug-in without a version block: " +
                           std::string(VETTRA_RECORDING_PLUGIN) + "\n");

  TempDir dir;
  const vettra::testing::TChildRun missing =
      RunHost({"--version", "--plugin", (dir.Path() / "absent.so").string()});
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_NE(missing.Err.find("absent.so: plug-in not found"), std::string::npos) << missing.Err;
}

TEST(HostCommandLine, ManPageAndCompletionNameEveryOptionOfTheHelp) {
  const vettra::testing::TChildRun help = RunHost({"--help"});
  ASSERT_EQ(help.Exit, 0) << help.Err;
  const std::set<std::string> options = OptionNames(help.Out);
  ASSERT_TRUE(options.count("--batch") && options.count("-o") && options.count("--version"))
      << Joined(options);

  // The man page escapes its hyphens.
  const std::string manPage = std::regex_replace(
      ReadFileBytes(fs::path(VETTRA_SOURCE_DIR) / "data/vettra-qa.1"), std::regex(R"(\\-)"), "-");
  // The completion offers the words of its list of options.
  std::smatch list;
  const std::string script =
      ReadFileBytes(fs::path(VETTRA_SOURCE_DIR) / "data/vettra-qa.bash-completion");
  ASSERT_TRUE(std::regex_search(script, list, std::regex(R"re(local options="([^"]*)")re")));
  const std::string completion = list[1];
  for (const auto& [name, text] : {std::pair{"man page", manPage}, {"completion", completion}})
    EXPECT_EQ(Joined(OptionNames(text)), Joined(options)) << name << " and --help differ";
}

}  // namespace
