// The built plug-in in an unattended run (VETTRA_QA_REVIEW=batch): the real checker with the
// bg_BG dictionary, the user's saved state and addendums, and nothing written or shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/addendum_files.h"
#include "model/speller_options.h"
#include "platform/collation.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "plugin/state_file.h"
#include "plugin/word_file.h"
#include "tests/qa_function/plugin_host.h"
#include "tests/qa_function/result_order.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::HostSegment;
using testing::InKeyOrder;
using testing::PluginHost;
using testing::ReadFileBytes;
using testing::ScopedEnv;
using testing::WriteFileBytes;

// Every file under a folder with its bytes and modification time, to compare whole states.
struct Snapshot {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  std::vector<std::string> folders;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const fs::path& root) {
  Snapshot snapshot;
  if (!fs::exists(root)) return snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory())
      snapshot.folders.push_back(name);
    else
      snapshot.files[name] = {ReadFileBytes(entry.path()), entry.last_write_time()};
  }
  std::sort(snapshot.folders.begin(), snapshot.folders.end());
  return snapshot;
}

// Misspellings that neither the dictionary nor the special-word file knows.
const std::vector<HostSegment> kProject = {
    {u"This is the first sentence.", u"Това е първото изречение."},
    {u"Varna is a city.", u"Варнаа е град."},
    {u"The capital.", u"Софиа е столица."},
    {u"The protocols work.", u"Протоколите ТЦП и ХТТПП работят."},
    {u"I live there.", u"Живея в Софиа."},
};

class PluginBatch : public ::testing::Test {
 protected:
  // The addendum folder is read when the library loads, so it is set before the first load.
  static void SetUpTestSuite() {
    // 8-bit host texts are Windows-1251 for this whole program (read once by the library).
    setenv("VETTRA_ANSI_CODEPAGE", "1251", 1);
    fs::create_directories(AddendumDir());
    platform::SettingsStore(platform::SettingsHive::CurrentUser)
        .WriteString(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue,
                     platform::FromPath(AddendumDir()));
    WriteFileBytes(AddendumDir() / "VettraQASpellerH_bg_BG.addendums.cfg",
                   platform::EncodeUtf16Le(u"1Cities\r\n0Unused\r\n"));
    WriteFileBytes(
        AddendumDir() / "VettraQASpellerH_bg_BG.Cities.txt",
        "\xEF\xBB\xBF# Addendum file for Norlith Vettra Spell Checker\r\n#\r\nВарнаа\r\n");
    WriteFileBytes(AddendumDir() / "VettraQASpellerH_bg_BG.Unused.txt", "Софиа\r\n");
  }
  static fs::path AddendumDir() { return platform::UserDataDir() / "vettra-addendums"; }

  void SetUp() override {
    PluginHost& host = PluginHost::Get();
    ASSERT_TRUE(host.Loaded()) << host.Error();
    fs::remove_all(StateFolder());
  }

  void SaveState(uint8_t mode, int32_t options, std::vector<std::u16string> words) {
    fs::create_directories(StateFolder());
    WriteFileBytes(StateFilePath(StateFolder()), MakeStateRecord(mode, options));
    WriteFileBytes(WordFilePath(StateFolder()), MakeWordFile(words));
  }

  static fs::path StateFolder() { return platform::UserCacheDir() / "Vettra"; }

  ScopedEnv batch{"VETTRA_QA_REVIEW", "batch"};
};

TEST_F(PluginBatch, EveryUnknownWordButTheSavedFalseAlarms) {
  SaveState(0, 7, {u"ХТТПП", u"gone"});
  const Snapshot state = Take(StateFolder());
  const Snapshot addendums = Take(AddendumDir());

  // Варнаа stands in an active addendum, Софиа only in an inactive one.
  const auto expected = InKeyOrder({{"софиа@3", "софиа@5"}, {"ТЦП@4"}});
  EXPECT_EQ(PluginHost::Get().Run(kProject), expected);
  EXPECT_EQ(Take(StateFolder()), state) << "state and word file untouched";
  EXPECT_EQ(Take(AddendumDir()), addendums) << "addendum list and files untouched";
  EXPECT_EQ(PluginHost::Get().Run(kProject), expected) << "a second run decides the same";
}

TEST_F(PluginBatch, SavedRealMisspellingsModeFiltersNothing) {
  SaveState(1, 7, {u"ХТТПП"});
  EXPECT_EQ(PluginHost::Get().Run(kProject),
            InKeyOrder({{"ХТТПП@4"}, {"софиа@3", "софиа@5"}, {"ТЦП@4"}}));
}

TEST_F(PluginBatch, SavedExclusionOptionsApply) {
  SaveState(0, 7 | (1 << CVtsoExcludeUppercaseWords), {});
  EXPECT_EQ(PluginHost::Get().Run(kProject), InKeyOrder({{"софиа@3", "софиа@5"}}));
}

TEST_F(PluginBatch, NoStateFolderIsCreated) {
  SaveState(1, 7, {});
  PluginHost::Get().Run({});
  fs::remove_all(StateFolder());
  // The settings loaded by the last run stay in force.
  EXPECT_EQ(PluginHost::Get().Run(kProject),
            InKeyOrder({{"ХТТПП@4"}, {"софиа@3", "софиа@5"}, {"ТЦП@4"}}));
  EXPECT_FALSE(fs::exists(StateFolder()));
}

TEST_F(PluginBatch, EightBitSegmentsAreReadInTheAnsiCodePage) {
  SaveState(1, 7, {});
  PluginHost& host = PluginHost::Get();
  host.Begin();
  // "Живея в Софиа." in Windows-1251, as a host that takes AllowsAnsi passes it.
  const std::string target = "\xC6\xE8\xE2\xE5\xFF \xE2 \xD1\xEE\xF4\xE8\xE0.";
  TQASegmentInfo info{};
  info.Source = "I live there.";
  info.Target = target.c_str();
  info.SegId = reinterpret_cast<void*>(42);
  EXPECT_EQ(host.processSegment(1, info), nullptr);
  EXPECT_EQ(host.Results(), std::vector<std::string>{"софиа@42"});
  host.End();
}

TEST_F(PluginBatch, NoResultAfterTheLastOrAfterTheEnd) {
  SaveState(1, 7, {});
  PluginHost& host = PluginHost::Get();
  host.Begin();
  host.Segments({{u"x", u"ТЦП"}});
  EXPECT_EQ(host.Results(), std::vector<std::string>{"ТЦП@1"});
  EXPECT_EQ(host.getNextResult(1), nullptr);
  host.End();
  EXPECT_EQ(host.getNextResult(1), nullptr);
  EXPECT_EQ(host.getFirstResult(2), nullptr) << "another function number";
}

}  // namespace
}  // namespace vettra
