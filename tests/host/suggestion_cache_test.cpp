// The suggestions remembered between runs: vettra-qa as a separate process with the built plug-in
// and its dictionary, and the cache file's own rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "host/suggestion_cache.h"
#include "host/word_advice.h"
#include "platform/library.h"
#include "platform/text.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using vettra::host::FilesIdentity;
using vettra::host::SuggestionSourceFiles;
using vettra::host::TSuggestionCache;
using vettra::testing::BinDir;
using vettra::testing::ReadFileBytes;
using vettra::testing::TempDir;
using vettra::testing::WriteFileBytes;
using TEntry = TSuggestionCache::TEntry;

constexpr char kPlanted[] = "ЗАСАДЕНО";

fs::path SampleProject() {
  return fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po";
}

// The JSON report of a batch run with its cache under cacheHome.
vettra::testing::TChildRun Check(const fs::path& cacheHome, std::vector<std::string> args,
                                 vettra::testing::TChildEnv env = {}) {
  args.insert(args.begin(), {"--batch", "--json"});
  env.emplace_back("XDG_CACHE_HOME", cacheHome.string());
  return vettra::testing::RunChild(BinDir() / "vettra-qa", args, {"VETTRA_QA_REVIEW", "DISPLAY"},
                                   env);
}

fs::path CacheFile(const fs::path& cacheHome) {
  return cacheHome / "vettra" / "suggestions.cache";
}

std::vector<TEntry> CacheEntries(const fs::path& cacheHome) {
  std::vector<TEntry> entries;
  EXPECT_TRUE(TSuggestionCache::Parse(ReadFileBytes(CacheFile(cacheHome)), entries));
  return entries;
}

// A cache that says the word's only suggestion is kPlanted, for the dictionary in dictFolder.
std::string PlantedCache(const fs::path& dictFolder, const std::string& word) {
  const uint64_t dictionary = FilesIdentity(SuggestionSourceFiles(dictFolder));
  return TSuggestionCache::Serialize({{dictionary, 1, word, {kPlanted}}});
}

void Plant(const fs::path& cacheHome, const std::string& bytes) {
  fs::create_directories(CacheFile(cacheHome).parent_path());
  WriteFileBytes(CacheFile(cacheHome), bytes);
}

// The report with each word's best suggestion only: Hunspell bounds its search for the further
// ones by the time it takes, so two runs that both ask it may differ there (under load, under the
// sanitizers), while a run answered by the cache repeats exactly what the cache holds.
std::string BestSuggestionOnly(const std::string& report) {
  nlohmann::json json = nlohmann::json::parse(report, nullptr, false);
  if (json.is_discarded() || !json.contains("results")) return report;
  for (auto& result : json["results"]) {
    auto& suggestions = result["suggestions"];
    if (suggestions.size() > 1) suggestions.erase(suggestions.begin() + 1, suggestions.end());
  }
  return json.dump(1);
}

// The report without the cache, best suggestions only: what every run must give.
std::string Uncached(const fs::path& file) {
  TempDir home;
  const auto run = Check(home.Path(), {"--no-cache", file.string()});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_FALSE(fs::exists(CacheFile(home.Path())));
  return BestSuggestionOnly(run.Out);
}

TEST(SuggestionCache, ASecondRunGivesTheSameReportFromTheCache) {
  const std::string expected = Uncached(SampleProject());
  TempDir home;
  std::string first;
  for (int run = 0; run < 2; ++run) {
    const auto checked = Check(home.Path(), {SampleProject().string()});
    EXPECT_EQ(checked.Exit, 1) << checked.Err;
    EXPECT_EQ(checked.Err, "");
    EXPECT_EQ(BestSuggestionOnly(checked.Out), expected) << "run " << run;
    // The second run's answers all come from the cache: the first run's report to the letter.
    if (run == 0)
      first = checked.Out;
    else
      EXPECT_EQ(checked.Out, first);
  }
  // One entry per distinct reported word, for the dictionary beside the plug-in.
  const uint64_t dictionary = FilesIdentity(SuggestionSourceFiles(BinDir()));
  std::vector<std::string> words;
  for (const TEntry& entry : CacheEntries(home.Path())) {
    EXPECT_EQ(entry.Dictionary, dictionary);
    words.push_back(entry.Word);
  }
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words,
            (std::vector<std::string>{"дириктория", "неправилин", "неуспешнно", "стандартнния"}));
}

TEST(SuggestionCache, ARememberedWordIsTakenAsRememberedAndNoCacheLeavesTheFileAlone) {
  TempDir home;
  const std::string planted = PlantedCache(BinDir(), "дириктория");
  Plant(home.Path(), planted);
  const auto cached = Check(home.Path(), {SampleProject().string()});
  EXPECT_EQ(cached.Exit, 1) << cached.Err;
  EXPECT_NE(cached.Out.find(kPlanted), std::string::npos) << cached.Out;

  Plant(home.Path(), planted);
  const auto uncached = Check(home.Path(), {"--no-cache", SampleProject().string()});
  EXPECT_EQ(BestSuggestionOnly(uncached.Out), Uncached(SampleProject()));
  EXPECT_EQ(ReadFileBytes(CacheFile(home.Path())), planted);
}

// A cache that is not whole is never believed, not even the part that still reads: the report is
// the uncached one, and the file is written anew with what the run found.
TEST(SuggestionCache, ADamagedCacheIsIgnoredAndWrittenAnew) {
  const std::string expected = Uncached(SampleProject());
  const std::string good = PlantedCache(BinDir(), "дириктория");
  std::string flipped = good;
  flipped[flipped.size() - 3] ^= 0x01;  // inside the planted suggestion
  std::string longer = good;
  longer += '\0';
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 4)},
      {"a byte changed", flipped},
      {"a byte more", longer},
      {"another format", "VTSUGG99" + good.substr(8)},
      {"not a cache at all", "дириктория\tЗАСАДЕНО\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir home;
    Plant(home.Path(), row.bytes);
    const auto run = Check(home.Path(), {SampleProject().string()});
    EXPECT_EQ(run.Exit, 1) << run.Err;
    EXPECT_EQ(BestSuggestionOnly(run.Out), expected);
    EXPECT_EQ(CacheEntries(home.Path()).size(), 4u);
  }
}

// The cache answers only for the very files it was made from: a dictionary that changed, in
// size or only in its time, is asked again, and so is the same dictionary under another
// Hunspell library (as after an upgrade of the system's, the wrapper unchanged).
TEST(SuggestionCache, AChangedDictionaryIsAskedAgain) {
  TempDir copy;
  for (const char* name :
       {"VettraQASpellerH_bg_BG.so", "libhunspell.so", "bg_BG.aff", "bg_BG.dic", "bg_BG.vtsw"})
    fs::copy_file(BinDir() / name, copy.Path() / name);
  const std::string plugin = (copy.Path() / "VettraQASpellerH_bg_BG.so").string();
  const std::string expected = Uncached(SampleProject());
  // Made for the files as they are before they change.
  const std::string before = PlantedCache(copy.Path(), "дириктория");
  auto planted = [&](const fs::path& home, const vettra::testing::TChildEnv& env = {}) {
    Plant(home, before);
    const auto run = Check(home, {"--plugin", plugin, SampleProject().string()}, env);
    EXPECT_EQ(run.Exit, 1) << run.Err;
    return BestSuggestionOnly(run.Out);
  };

  TempDir home;
  EXPECT_NE(planted(home.Path()).find(kPlanted), std::string::npos);
  // The library the wrapper loads, as another file of the same name found first.
  std::string error;
  const auto wrapper =
      vettra::platform::DynamicLibrary::Open(copy.Path() / "libhunspell.so", error);
  ASSERT_TRUE(wrapper) << error;
  const fs::path system = wrapper->FileOfSymbol("Hunspell_create");
  ASSERT_FALSE(system.empty());
  fs::create_directory(copy.Path() / "upgraded");
  fs::copy_file(system, copy.Path() / "upgraded" / system.filename());
  fs::last_write_time(copy.Path() / "upgraded" / system.filename(),
                      fs::last_write_time(system) + std::chrono::seconds(5));
  const vettra::testing::TChildEnv upgraded = {
      {"LD_LIBRARY_PATH", (copy.Path() / "upgraded").string()}};
  EXPECT_EQ(planted(home.Path(), upgraded), expected) << "another Hunspell library";
  EXPECT_NE(planted(home.Path()).find(kPlanted), std::string::npos) << "the system's again";

  const fs::path dic = copy.Path() / "bg_BG.dic";
  fs::last_write_time(dic, fs::last_write_time(dic) + std::chrono::seconds(5));
  EXPECT_EQ(planted(home.Path()), expected) << "a new time";
  WriteFileBytes(copy.Path() / "bg_BG.vtsw", ReadFileBytes(copy.Path() / "bg_BG.vtsw") + "\n");
  EXPECT_EQ(planted(home.Path()), expected) << "special words of another size";
}

// Runs that share the cache at the same time each report as without it, and the file they leave
// is whole and holds what every one of them found.
TEST(SuggestionCache, RunsAtTheSameTimeShareOneCache) {
  const std::vector<std::string> words = {"дириктория", "неуспешнно", "стандартнния",
                                          "неправилин", "програмаа",  "файлл"};
  TempDir files;
  std::vector<fs::path> projects;
  for (size_t i = 0; i < words.size(); ++i) {
    projects.push_back(files.Path() / ("project" + std::to_string(i) + ".po"));
    WriteFileBytes(projects.back(),
                   "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                   "msgid \"The word\"\nmsgstr \"Думата " +
                       words[i] + "\"\n");
  }
  std::vector<std::string> expected;
  for (const fs::path& project : projects) expected.push_back(Uncached(project));

  TempDir home;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> reports(projects.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < projects.size(); ++i)
      runs.emplace_back([&, i] { reports[i] = Check(home.Path(), {projects[i].string()}).Out; });
    for (std::thread& run : runs) run.join();
    for (size_t i = 0; i < projects.size(); ++i)
      EXPECT_EQ(BestSuggestionOnly(reports[i]), expected[i])
          << "round " << round << ", " << words[i];
  }
  std::vector<std::string> remembered;
  for (const TEntry& entry : CacheEntries(home.Path())) remembered.push_back(entry.Word);
  std::sort(remembered.begin(), remembered.end());
  std::vector<std::string> all = words;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(remembered, all);
}

// Further suggestion threads each load a dictionary: only as many as the memory left holds.
TEST(SuggestionThreads, AsManyAsTheMemoryLeftHolds) {
  using vettra::host::ThreadsWithin;
  const struct {
    const char* name;
    size_t wanted, budget, resident, dictionary, threads;
  } rows[] = {
      {"room for three more", 15, 100, 40, 20, 4},
      {"room for more than wanted", 2, 1000, 40, 20, 2},
      {"no room left", 15, 100, 100, 20, 1},
      {"already over", 15, 100, 180, 20, 1},
      {"nothing wanted", 0, 1000, 40, 20, 1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ThreadsWithin(row.wanted, row.budget, row.resident, row.dictionary), row.threads)
        << row.name;
}

// The file keeps the most recently used entries of every dictionary; a word asked again counts as
// used again.
TEST(SuggestionCache, TheLeastRecentlyUsedGoFirst) {
  TempDir home;
  const fs::path file = home.Path() / "vettra" / "suggestions.cache";
  fs::create_directories(file.parent_path());
  // Long unused entries, oldest first; one of another dictionary.
  WriteFileBytes(file, TSuggestionCache::Serialize({{7, 100, "първа", {"п"}},
                                                    {7, 200, "втора", {"в"}},
                                                    {8, 300, "чужда", {"ч"}},
                                                    {7, 400, "трета", {}}}));
  TSuggestionCache cache(file, 7, 4);
  EXPECT_TRUE(cache.LoadedWhole());
  ASSERT_NE(cache.Find(u"първа"), nullptr);
  EXPECT_EQ(*cache.Find(u"първа"), std::vector<std::u16string>{u"п"});
  ASSERT_NE(cache.Find(u"трета"), nullptr);
  EXPECT_TRUE(cache.Find(u"трета")->empty());
  EXPECT_EQ(cache.Find(u"чужда"), nullptr);  // another dictionary's
  cache.Put(u"нова", {u"н1", u"н2"});
  cache.Save();

  std::vector<std::string> kept;
  std::vector<TEntry> entries;
  ASSERT_TRUE(TSuggestionCache::Parse(ReadFileBytes(file), entries));
  for (const TEntry& entry : entries) kept.push_back(entry.Word);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"нова", "първа", "трета", "чужда"}));
}

}  // namespace
