// vettra-qa as a separate process: against a recording stand-in plug-in, which shows exactly what
// the host passes, and against the built plug-in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using vettra::testing::BinDir;
using vettra::testing::ReadFileBytes;
using vettra::testing::TempDir;
using vettra::testing::TestDataDir;
using vettra::testing::WriteFileBytes;

using TRun = vettra::testing::TChildRun;
using TEnv = vettra::testing::TChildEnv;

// Runs the program with these arguments; the variables of the fake and the review mode are
// cleared first, then `env` is set (an empty value unsets).
TRun RunProgram(const fs::path& program, const std::vector<std::string>& args, const TEnv& env = {},
                const fs::path& cwd = {}, const fs::path& stdoutTo = {},
                const fs::path& stdinFrom = {}) {
  return vettra::testing::RunChild(
      program, args,
      {"VETTRA_QA_REVIEW", "VETTRA_FAKE_LOG", "VETTRA_FAKE_WORDS", "VETTRA_FAKE_SEGID",
       "VETTRA_FAKE_ENDLESS", "VETTRA_FAKE_OUTCOME", "VETTRA_FAKE_SLEEP", "VETTRA_FAKE_PLACES",
       "DISPLAY", "WAYLAND_DISPLAY"},
      env, cwd, std::chrono::milliseconds::zero(), stdoutTo, stdinFrom);
}

fs::path Host() {
  return BinDir() / "vettra-qa";
}

TRun RunHost(const std::vector<std::string>& args, const TEnv& env = {}) {
  return RunProgram(Host(), args, env);
}

// The host driving the recording plug-in; the log of its calls comes back in `log`.
TRun RunRecorded(std::vector<std::string> args, std::string& log, TEnv env = {}) {
  TempDir dir;
  fs::path logFile = dir.Path() / "calls.log";
  args.insert(args.begin(), {"--plugin", VETTRA_RECORDING_PLUGIN});
  env.emplace_back("VETTRA_FAKE_LOG", logFile.string());
  TRun run = RunHost(args, env);
  log = fs::exists(logFile) ? ReadFileBytes(logFile) : std::string();
  return run;
}

std::string Fixture(const char* name) {
  return (TestDataDir() / "host" / name).string();
}

size_t Lines(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

TEST(HostProgram, WithoutArgumentsShowsTheUsage) {
  TRun run = RunHost({});
  EXPECT_EQ(run.Exit, 0) << run.Err;
  for (const char* text : {"Usage: vettra-qa", "--batch", "--declaration", "--words", "--exclude",
                           "--include", "in-source", "uppercase-in-source"})
    EXPECT_NE(run.Out.find(text), std::string::npos) << text << "\n" << run.Out;
  EXPECT_EQ(run.Out.find("Declaration:"), std::string::npos);
}

TEST(HostProgram, DeclarationShowsTheDeclarationOfThePluginBesideIt) {
  // Run from another folder: the plug-in is found beside the program, not in the working folder.
  TempDir elsewhere;
  TRun run = RunProgram(Host(), {"--declaration"}, {}, elsewhere.Path());
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  for (const char* line : {"Declaration:     Spellcheck\n", "Description:     Spell checker\n",
                           "Keywords:        Spelling, spell check\n", "Allows Unicode:  no\n",
                           "Allows ANSI:     yes\n", "Functions:       1\n", "  1  Bulgarian\n"})
    EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\n" << run.Out;

  TRun json = RunHost({"--json"});
  ASSERT_EQ(json.Exit, 0) << json.Err;
  auto j = nlohmann::json::parse(json.Out);
  EXPECT_EQ(j["name"], "Spellcheck");
  EXPECT_EQ(j["allows_ansi"], true);
  ASSERT_EQ(j["functions"].size(), 1u);
  EXPECT_EQ(j["functions"][0]["number"], 1);
  EXPECT_EQ(j["functions"][0]["name"], "Bulgarian");
}

// The whole chain with the built plug-in, its checker and the bg_BG dictionary: the bundled sample
// project holds five misspellings put in on purpose (one word twice), and nothing else is
// reported, none of its many placeholders either. Its XLIFF twin gives the same results.
TEST(HostProgram, BatchCheckOfTheSampleProjectFindsTheMisspellingsPutIn) {
  const fs::path samples = fs::path(VETTRA_SOURCE_DIR) / "data/samples";
  // In file order; the plug-in's own order (--sort word) puts the words in key order.
  // The line is the word's own: two of them stand on a continuation line of their msgstr.
  const std::vector<std::pair<std::string, int>> expected = {{"неправилин", 14},
                                                             {"дириктория", 28},
                                                             {"неуспешнно", 67},
                                                             {"стандартнния", 127},
                                                             {"неправилин", 135}};
  for (const char* name : {"sample_bg.po", "sample_bg.xlf"}) {
    TRun run = RunHost({"--batch", "--json", (samples / name).string()});
    ASSERT_EQ(run.Exit, 1) << name << ": " << run.Err;
    auto j = nlohmann::json::parse(run.Out);
    EXPECT_EQ(j["segments_checked"], 32) << name;
    ASSERT_EQ(j["results"].size(), expected.size()) << name << ": " << run.Out;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(j["results"][i]["word"], expected[i].first) << name;
      if (std::string(name) == "sample_bg.po") {
        EXPECT_EQ(j["results"][i]["line"], expected[i].second);
      }
      EXPECT_FALSE(j["results"][i]["offset"].is_null()) << name;
    }
    // The dictionary's suggestions, computed in the host, the right spelling among them.
    EXPECT_EQ(j["results"][1]["suggestions"][0], "директория") << name;
    EXPECT_EQ(j["results"][0]["suggestions"][0], "неправилен") << name;
    EXPECT_LE(j["results"][3]["suggestions"].size(), 5u) << name;
  }
  TRun byWord =
      RunHost({"--batch", "--json", "--sort", "word", (samples / "sample_bg.po").string()});
  std::vector<std::string> words;
  const nlohmann::json byWordReport = nlohmann::json::parse(byWord.Out);
  for (const auto& r : byWordReport["results"]) words.push_back(r["word"]);
  EXPECT_EQ(words, (std::vector<std::string>{"дириктория", "неправилин", "неправилин", "неуспешнно",
                                             "стандартнния"}));
  TRun plain = RunHost({"--batch", "--json", "--no-suggest", (samples / "sample_bg.po").string()});
  ASSERT_EQ(plain.Exit, 1) << plain.Err;
  EXPECT_FALSE(nlohmann::json::parse(plain.Out)["results"][0].contains("suggestions"));
}

// One batch run's exclusions and project word lists, with the built plug-in: they change what
// this run reports and nothing on disk.
TEST(HostProgram, ExclusionsAndProjectWordListsForOneBatchRun) {
  vettra::testing::ScopedUserDirs userDirs;
  TempDir dir;
  const std::string project = (dir.Path() / "project.tsv").string();
  WriteFileBytes(project, "Run git now with FOO\tИзпълнете git сега фийла с FOO и МРЪН\n");
  const std::string words = (dir.Path() / "words.txt").string();
  WriteFileBytes(words, "# the project's own words\nфийла\n\n");
  const std::string more = (dir.Path() / "more.txt").string();
  WriteFileBytes(more, "\xEF\xBB\xBFМРЪН\n");
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {"saved defaults", {}, 1, {"фийла", "МРЪН"}},
      {"in-source checked",
       {"--include", "in-source,latin-unlike-source"},
       1,
       {"git", "фийла", "FOO", "МРЪН"}},
      {"uppercase excluded", {"--exclude", "uppercase"}, 1, {"фийла"}},
      {"both, in a list",
       {"--include", "in-source,latin-unlike-source", "--exclude", "uppercase,abbreviations"},
       1,
       {"git", "фийла"}},
      {"project words", {"--words", words, "--words", more}, 0, {}},
      {"project words, in-source checked",
       {"--words", words, "--include", "in-source,latin-unlike-source", "--words", more},
       1,
       {"git", "FOO"}},
      {"unknown name", {"--exclude", "numbers,colours"}, 2, {}},
      {"missing word list", {"--words", (dir.Path() / "none.txt").string()}, 2, {}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--batch", "--json"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back(project);
    TRun run = RunHost(args);
    EXPECT_EQ(run.Exit, row.exit) << row.name << ": " << run.Err;
    if (row.exit == 2) {
      EXPECT_FALSE(run.Err.empty()) << row.name;
      continue;
    }
    std::vector<std::string> reported;
    const nlohmann::json report = nlohmann::json::parse(run.Out);
    for (const auto& result : report["results"]) reported.push_back(result["word"]);
    EXPECT_EQ(reported, row.words) << row.name;
  }
  EXPECT_FALSE(fs::exists(userDirs.Root() / "cache" / "Vettra")) << "nothing saved";

  TRun interactive = RunHost({"--exclude", "uppercase", project});
  EXPECT_EQ(interactive.Exit, 2);
  EXPECT_NE(interactive.Err.find("--batch"), std::string::npos) << interactive.Err;
}

// The technical-terms list beside the plug-in is on unless a run turns it off; a misspelt term
// is reported either way.
TEST(HostProgram, TechnicalTermsAreKnownUnlessTurnedOff) {
  vettra::testing::ScopedUserDirs userDirs;
  TempDir dir;
  const std::string project = (dir.Path() / "terms.tsv").string();
  WriteFileBytes(project,
                 "Click the backend's playlist\tКликнете върху плейлиста на бекенда\n"
                 "Click\tКЛИКНЕТЕ или кликнте\n");
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {"on by default", {}, {"кликнте"}},
      {"turned off for the run",
       {"--include", "terms"},
       {"Кликнете", "плейлиста", "бекенда", "КЛИКНЕТЕ", "кликнте"}},
      {"named as an exclusion", {"--exclude", "terms"}, {"кликнте"}},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--batch", "--json", "--no-suggest"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back(project);
    TRun run = RunHost(args);
    EXPECT_EQ(run.Exit, 1) << row.name << ": " << run.Err;
    std::vector<std::string> reported;
    const nlohmann::json report = nlohmann::json::parse(run.Out);
    for (const auto& result : report["results"]) reported.push_back(result["word"]);
    EXPECT_EQ(reported, row.words) << row.name;
  }
}

// The lines editors and CI logs read, and SARIF for code-scanning services, each with the word's
// line, column and suggestions.
TEST(HostProgram, GnuAndSarifForms) {
  const std::string sample = (fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po").string();
  TRun gnu = RunHost({"--batch", "--format", "gnu", sample});
  ASSERT_EQ(gnu.Exit, 1) << gnu.Err;
  // Hunspell's later suggestions depend on how much time its search gets; the best one does not.
  EXPECT_EQ(gnu.Out.rfind(sample + ":14:41: misspelling неправилин (suggestions: неправилен", 0),
            0u)
      << gnu.Out;
  EXPECT_NE(gnu.Out.find(sample + ":28:26: misspelling дириктория (suggestions: директория"),
            std::string::npos)
      << gnu.Out;
  EXPECT_EQ(Lines(gnu.Out), 5u);
  TRun plain = RunHost({"--batch", "--format", "gnu", "--no-suggest", sample});
  EXPECT_NE(plain.Out.find(":28:26: misspelling дириктория\n"), std::string::npos) << plain.Out;

  TempDir dir;
  const fs::path sarif = dir.Path() / "report.sarif";
  TRun run = RunHost({"--batch", "--format", "sarif", "-o", sarif.string(), sample});
  ASSERT_EQ(run.Exit, 1) << run.Err;
  const nlohmann::json log = nlohmann::json::parse(ReadFileBytes(sarif));
  EXPECT_EQ(log["version"], "2.1.0");
  const auto& results = log["runs"][0]["results"];
  ASSERT_EQ(results.size(), 5u);
  const auto& region = results[1]["locations"][0]["physicalLocation"]["region"];
  EXPECT_EQ(region["startLine"], 28);
  EXPECT_EQ(region["startColumn"], 26);
  EXPECT_EQ(region["endColumn"], 36);
  EXPECT_EQ(results[1]["properties"]["suggestions"][0], "директория");

  const fs::path validator =
      fs::path(VETTRA_SOURCE_DIR) /
      ".npm-tools/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool";
  if (access(validator.c_str(), X_OK) != 0)
    GTEST_SKIP() << "the SARIF validator is not installed (./setup.sh installs it): " << validator;
  const fs::path verdict = dir.Path() / "verdict.sarif";
  TRun check = RunProgram(validator, {"validate", sarif.string(), "-o", verdict.string()});
  ASSERT_EQ(check.Exit, 0) << check.Out << check.Err;
  // The validator's own log lists every error and warning it found: none.
  const nlohmann::json found = nlohmann::json::parse(ReadFileBytes(verdict));
  EXPECT_EQ(found["runs"][0]["results"].size(), 0u) << found["runs"][0]["results"].dump(2);
}

// An unattended run names what it cannot use instead of checking with less in silence; each case
// a process of its own, which still checks and exits with the check's status.
TEST(HostProgram, BatchRunNamesASettingsFileOrAddendumFolderItCannotUse) {
  struct Row {
    const char* name;
    std::string settings;
    const char* message;
  };
  const Row rows[] = {
      {"damaged settings", "{\"Software\": ", "settings.json cannot be read"},
      {"missing addendum folder",
       R"({"Software\\Norlith\\Vettra\\Speller": {"AddendumsDir": "/nonexistent/addendums"}})",
       "The addendum folder /nonexistent/addendums does not exist"},
  };
  const std::string sample = (fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po").string();
  for (const Row& row : rows) {
    vettra::testing::ScopedUserDirs userDirs;
    const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "vettra/settings.json";
    fs::create_directories(settings.parent_path());
    WriteFileBytes(settings, row.settings);
    TRun run = RunHost({"--batch", "--no-suggest", "--format", "gnu", sample});
    // The results stand, and the run is not clean: it ran without what the user set up.
    EXPECT_EQ(run.Exit, 2) << row.name << ": " << run.Err;
    EXPECT_EQ(Lines(run.Out), 5u) << row.name;
    EXPECT_NE(run.Err.find(row.message), std::string::npos) << row.name << ": " << run.Err;
  }
}

// A TMX file without the target language asked for stops with the languages it holds; an XLIFF
// unit marked not to translate is counted as such.
TEST(HostProgram, TmxWithoutTheTargetLanguageAndUnitsNotToTranslate) {
  TempDir dir;
  const fs::path tmx = dir.Path() / "memory.tmx";
  WriteFileBytes(tmx,
                 "<tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>a</seg>"
                 "</tuv><tuv xml:lang=\"de\"><seg>b</seg></tuv></tu></body></tmx>");
  TRun wrongLanguage = RunHost({"--batch", "--target-lang", "bg", tmx.string()});
  EXPECT_EQ(wrongLanguage.Exit, 2);
  EXPECT_EQ(wrongLanguage.Err, "vettra-qa: " + tmx.string() +
                                   ": no unit in the target language bg; the file holds en, de\n");

  const fs::path xliff = dir.Path() / "units.xlf";
  WriteFileBytes(xliff,
                 "<xliff version=\"1.2\"><file><body>"
                 "<trans-unit id=\"1\" translate=\"no\"><source>Vettra</source>"
                 "<target>Vettra</target></trans-unit><trans-unit id=\"2\"><source>File</source>"
                 "<target>Файл</target></trans-unit></body></file></xliff>");
  TRun notTranslated = RunHost({"--batch", xliff.string()});
  EXPECT_EQ(notTranslated.Exit, 0) << notTranslated.Err;
  EXPECT_EQ(notTranslated.Out,
            "No misspellings in 1 segment of 1 file; 1 unit marked not to translate.\n");
}

// PO files that gettext alone refuses are read, each as a process of its own: one with a UTF-8
// byte-order mark, as editors write it (its lines keep their numbers), and one with a duplicate
// message definition (both are checked, with a warning naming both lines).
TEST(HostProgram, PoFilesGettextAloneRefuses) {
  const std::string header =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  struct Row {
    const char* name;
    std::string bytes;
    std::string out;  // after the file name
    std::string err;  // after the file name, empty for none
  };
  const Row rows[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + header + "msgid \"a file\"\nmsgstr \"един фийла\"\n",
       ":5:14: misspelling фийла\n", ""},
      {"duplicate definition",
       header + "msgid \"a\"\nmsgstr \"добре\"\n\nmsgid \"a\"\nmsgstr \"фийла\"\n",
       ":8:9: misspelling фийла\n",
       ":7: duplicate message definition, first defined at line 4; both are checked\n"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    const fs::path file = dir.Path() / "entries.po";
    WriteFileBytes(file, row.bytes);
    TRun run = RunHost({"--batch", "--no-suggest", "--format", "gnu", file.string()});
    EXPECT_EQ(run.Exit, 1) << row.name << ": " << run.Err;
    EXPECT_EQ(run.Out, file.string() + row.out) << row.name;
    EXPECT_EQ(run.Err, row.err.empty() ? "" : "vettra-qa: warning: " + file.string() + row.err)
        << row.name;
  }
}

// "-" reads standard input, in the format --format-in names.
TEST(HostProgram, StandardInput) {
  const std::string sample = (fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po").string();
  TRun run =
      RunProgram(Host(), {"--batch", "--no-suggest", "--format", "gnu", "--format-in", "po", "-"},
                 {}, {}, {}, sample);
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "-:14:41: misspelling неправилин");
  EXPECT_EQ(Lines(run.Out), 5u);
  TRun unnamed = RunProgram(Host(), {"--batch", "-"}, {}, {}, {}, sample);
  EXPECT_EQ(unnamed.Exit, 2);
  EXPECT_NE(unnamed.Err.find("needs --format-in"), std::string::npos) << unnamed.Err;
}

TEST(HostProgram, AnotherPluginByPath) {
  TRun run = RunHost({"--plugin", VETTRA_RECORDING_PLUGIN});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_NE(run.Out.find("Declaration:     Recorder\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("  1  Recorder\n"), std::string::npos) << run.Out;

  // A QA function by name or number; one the plug-in does not declare is an error.
  std::string log;
  EXPECT_EQ(RunRecorded({"--function", "Recorder", Fixture("pairs.tsv")}, log).Exit, 0);
  EXPECT_EQ(RunRecorded({"--function", "1", Fixture("pairs.tsv")}, log).Exit, 0);
  TRun other = RunRecorded({"--function", "2", Fixture("pairs.tsv")}, log);
  EXPECT_EQ(other.Exit, 2);
  EXPECT_NE(other.Err.find(": no QA function 2"), std::string::npos) << other.Err;
  EXPECT_EQ(log, "");
}

struct TBrokenPlugin {
  const char* Name;
  std::string Path;
  const char* Expected;
};

TEST(HostProgram, ABrokenPluginGivesOneLineNamingItAndStatus2) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "text.so", "this is no library\n");
  const TBrokenPlugin cases[] = {
      {"missing", (dir.Path() / "absent.so").string(), "plug-in not found"},
      {"not_a_library", (dir.Path() / "text.so").string(), "not a loadable shared library"},
      {"folder", dir.Path().string(), "not a file"},
      {"missing_exports", VETTRA_PARTIAL_PLUGIN,
       "not a QA plug-in, missing exports: ProcessEnd, GetDeclareName"},
  };
  for (const auto& c : cases) {
    for (bool withFile : {false, true}) {
      std::vector<std::string> args{"--plugin", c.Path};
      if (withFile) args.push_back(Fixture("pairs.tsv"));
      TRun run = RunHost(args);
      EXPECT_EQ(run.Exit, 2) << c.Name;
      EXPECT_EQ(run.Out, "") << c.Name;
      EXPECT_EQ(Lines(run.Err), 1u) << c.Name << ": " << run.Err;
      EXPECT_NE(run.Err.find(c.Path + ": "), std::string::npos) << c.Name << ": " << run.Err;
      EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << ": " << run.Err;
    }
  }
}

struct TFormatCase {
  const char* Name;
  const char* File;
  std::vector<std::string> Segments;   // as the plug-in receives them
  std::vector<std::string> Locations;  // of the results, in order: word, file, line, column
};

TEST(HostProgram, EachFormatPassesItsSegmentsProtectedAndReportsWhereTheWordsStand) {
  const TFormatCase cases[] = {
      {"xliff12",
       "xliff12.xlf",
       {"segment 1 Click <g>Save</g> to keep <ut>%s</ut> => Натиснете <g>Запис</g>, за да "
        "запазите <ut>%s</ut> грешкка",
        "segment 2 Open<x/> the file <ut>{0}</ut> => Отворете<x/> файла <ut>{0}</ut> и <ph/>",
        "segment 3 Use Vettra => Ползвайте <mrk/> тук"},
       {"грешкка,xliff12.xlf,7,66"}},
      {"xliff20",
       "xliff20.xlf",
       {"segment 1 Hello <pc>world</pc>. => Здравей, <pc>свят</pc>.",
        "segment 2 Saved <ph/> files: <ut>%d</ut> => Запазени <ph/> файла: <ut>%d</ut> грешкка",
        "segment 3 Name: <ut>{name}</ut> => Име: <ut>{name}</ut> <mrk/>"},
       {"грешкка,xliff20.xlf,11,49"}},
      {"po",
       "entries.po",
       {"segment 1 Cannot open <ut>%s</ut> => Не може да се отвори <ut>%s</ut>: грешкка",
        "segment 2 Copied <ut>%d</ut> of <ut>%s</ut> => Копирани <ut>%d</ut> от <ut>%s</ut>, "
        "грешкка",
        "segment 3 100% done => 100% готово, %s", "segment 4 One file => Един файл",
        "segment 5 <ut>%d</ut> files => <ut>%d</ut> файла грешкка", "segment 6 Quit => Изход"},
       // The second word stands on the continuation line of its msgstr.
       {"грешкка,entries.po,8,34", "грешкка,entries.po,13,2", "грешкка,entries.po,21,21"}},
      {"tmx",
       "memory.tmx",
       {"segment 1 Press <bpt/>OK<ept/> for <ut>%s</ut> => Натиснете <bpt/>ОК<ept/> за "
        "<ut>%s</ut> грешкка",
        "segment 2 <hi>Important</hi> message => <hi>Важно</hi> съобщение"},
       {"грешкка,memory.tmx,7,106"}},
      {"tsv",
       "pairs.tsv",
       {"segment 1 Open the file <ut>%s</ut> => Отворете файла <ut>%s</ut>",
        "segment 2 The <ut>{0}</ut> error => Грешкка <ut>{0}</ut> тук"},
       {"Грешкка,pairs.tsv,4,15"}},
  };
  for (const auto& c : cases) {
    std::string log;
    TRun run = RunRecorded({"--csv", Fixture(c.File)}, log, {{"VETTRA_FAKE_WORDS", "грешкка"}});
    EXPECT_EQ(run.Exit, 1) << c.Name << ": " << run.Err;
    std::string expected = "begin review=(unset)\n";
    for (const std::string& s : c.Segments) expected += s + "\n";
    expected += "first\n";
    for (size_t i = 0; i < c.Locations.size(); ++i) expected += "next\n";
    expected += "end\n";
    EXPECT_EQ(log, expected) << c.Name;

    // CSV rows: the word as written, file, line, column (in the file's line, past tags and
    // entities), ...
    std::istringstream rows(run.Out);
    std::string row;
    std::getline(rows, row);
    for (const std::string& location : c.Locations) {
      ASSERT_TRUE(std::getline(rows, row)) << c.Name;
      const size_t wordEnd = location.find(',');
      const size_t fileEnd = location.find(',', wordEnd + 1);
      const std::string file = location.substr(wordEnd + 1, fileEnd - wordEnd - 1);
      const std::string expected =
          location.substr(0, wordEnd + 1) + Fixture(file.c_str()) + location.substr(fileEnd) + ",";
      EXPECT_EQ(row.rfind(expected, 0), 0u) << c.Name << ": " << row;
    }
    EXPECT_FALSE(std::getline(rows, row) && !row.empty() && row != "\r") << c.Name << ": " << row;
  }
}

// An XLIFF file that po2xliff made from a corpus PO file: the header is no segment, plural forms
// come as a group, placeholders are plain text. The plug-in must be given exactly what it is
// given for the PO file itself, placeholders protected alike.
TEST(HostProgram, XliffMadeByPo2xliffPassesTheSameSegmentsAsItsPoFile) {
  std::string xliffLog, poLog;
  TRun xliff = RunRecorded({Fixture("po2xliff/sed.xlf")}, xliffLog);
  TRun po = RunRecorded({(vettra::testing::CorpusDir() / "sed.po").string()}, poLog);
  ASSERT_EQ(xliff.Exit, 0) << xliff.Err;
  ASSERT_EQ(po.Exit, 0) << po.Err;
  EXPECT_GT(Lines(xliffLog), 100u);
  EXPECT_EQ(xliffLog, poLog);
  EXPECT_NE(xliffLog.find(" => <ut>%llu</ut> елемента не може да се запишат в „<ut>%s</ut>“: "
                          "<ut>%s</ut>\n"),
            std::string::npos);
}

// What the plug-in tells of its run decides the status: a cancel or a failed check reports
// nothing, not even the summary; an error beside results keeps them and makes the status 2.
TEST(HostProgram, ThePluginsOutcomeReachesTheStatus) {
  struct Row {
    const char* name;
    const char* records;
    int exit;
    bool reported;
    const char* message;
  };
  const Row rows[] = {
      {"nothing told", "", 1, true, ""},
      {"cancelled", "outcome cancelled", 3, false,
       "vettra-qa: The review was cancelled: nothing is reported.\n"},
      {"failed", "error The spell check failed. std::bad_alloc|outcome failed", 2, false,
       "vettra-qa: the check failed in the plug-in: nothing is reported\n"},
      {"error beside results", "error The addendum files cannot be read: Broken", 2, true, ""},
      {"unknown record", "outcome later", 1, true, ""},
  };
  for (const Row& row : rows) {
    for (const char* form : {"table", "json"}) {
      std::string log;
      TEnv env = {{"VETTRA_FAKE_WORDS", "грешкка"}};
      if (*row.records) env.emplace_back("VETTRA_FAKE_OUTCOME", row.records);
      TRun run = RunRecorded({"--format", form, Fixture("pairs.tsv")}, log, env);
      EXPECT_EQ(run.Exit, row.exit) << row.name << " " << form << ": " << run.Err;
      // Reported as pairs.tsv writes it.
      EXPECT_EQ(run.Out.find("Грешкка") != std::string::npos, row.reported)
          << row.name << " " << form << ": " << run.Out;
      if (!row.reported) {
        EXPECT_EQ(run.Out, "") << row.name << " " << form;
      }
      EXPECT_EQ(run.Err, row.message) << row.name << " " << form;
    }
  }
}

// Real Misspellings mode reports only the words moved to the right: after such a review the
// summary says how many unknown words it left, and an OK without moves is no clean file.
TEST(HostProgram, ARealMisspellingsReviewSaysWhatItLeftUnreviewed) {
  struct Row {
    const char* name;
    const char* records;
    const char* words;
    const char* summary;
  };
  const Row rows[] = {
      {"nothing moved", "unreviewed 3", "",
       "No misspellings confirmed; 3 unknown words were left unreviewed in 2 segments of 1 "
       "file; 1 without a target text not checked.\n"},
      {"one moved", "unreviewed 1", "грешкка",
       "1 misspelling (1 word) in 2 segments of 1 file; 1 without a target text not checked; 1 "
       "unknown word was left unreviewed.\n"},
      {"no unknown words", "unreviewed 0", "",
       "No misspellings in 2 segments of 1 file; 1 without a target text not checked.\n"},
      {"another mode", "", "",
       "No misspellings in 2 segments of 1 file; 1 without a target text "
       "not checked.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string log;
    TEnv env = {{"VETTRA_FAKE_WORDS", row.words}, {"QT_QPA_PLATFORM", "offscreen"}};
    if (*row.records) env.emplace_back("VETTRA_FAKE_OUTCOME", row.records);
    TRun run = RunRecorded({"--no-suggest", Fixture("pairs.tsv")}, log, env);
    EXPECT_EQ(run.Exit, *row.words ? 1 : 0) << run.Err;
    const size_t last = run.Out.rfind('\n', run.Out.size() - 2);
    EXPECT_EQ(run.Out.substr(last == std::string::npos ? 0 : last + 1), row.summary) << run.Out;
  }
}

// An interactive host tells the plug-in the file, line and entry of every segment, for the
// review window; a batch run, which has no window, is not told.
TEST(HostProgram, AnInteractiveRunTellsThePluginWhereEachSegmentStands) {
  for (const bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "batch" : "interactive");
    std::string log;
    std::vector<std::string> args = {"--no-suggest", Fixture("pairs.tsv"), Fixture("xliff12.xlf")};
    if (batch) args.insert(args.begin(), "--batch");
    TRun run =
        RunRecorded(args, log, {{"QT_QPA_PLATFORM", "offscreen"}, {"VETTRA_FAKE_PLACES", "1"}});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    std::string places;
    for (size_t at = log.find("place "); at != std::string::npos; at = log.find("place ", at + 1))
      places += log.substr(at + 6, log.find('\n', at) - at - 6) + "|";
    if (batch) {
      EXPECT_EQ(places, "");
      continue;
    }
    EXPECT_NE(places.find("F\t" + Fixture("pairs.tsv") + "|F\t" + Fixture("xliff12.xlf") + "|"),
              std::string::npos)
        << places;
    EXPECT_NE(places.find("S\t0\t1\t1|"), std::string::npos) << places;
  }
}

// The built plug-in in a batch run whose dictionary is missing reports nothing rather than every
// word; an addendum file that cannot be read is named and the addendums after it still apply.
TEST(HostProgram, BatchRunWithoutItsDictionaryOrWithAnUnreadableAddendum) {
  const std::string sample = (fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po").string();
  {
    TempDir copy;
    for (const auto& entry : fs::directory_iterator(BinDir()))
      if (entry.is_regular_file() && entry.path().filename() != "bg_BG.dic")
        fs::copy_file(entry.path(), copy.Path() / entry.path().filename());
    vettra::testing::ScopedUserDirs userDirs;
    TRun run = RunProgram(copy.Path() / "vettra-qa", {"--batch", "--no-suggest", "--json", sample});
    EXPECT_EQ(run.Exit, 2) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("The dictionary " + (copy.Path() / "bg_BG.dic").string() +
                           " cannot be loaded."),
              std::string::npos)
        << run.Err;
  }
  vettra::testing::ScopedUserDirs userDirs;
  const fs::path addendums = fs::path(std::getenv("XDG_DATA_HOME")) / "addendums";
  const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "vettra/settings.json";
  fs::create_directories(settings.parent_path());
  fs::create_directories(addendums);
  WriteFileBytes(settings, R"({"Software\\Norlith\\Vettra\\Speller": {"AddendumsDir": ")" +
                               addendums.string() + "\"}}");
  WriteFileBytes(addendums / "VettraQASpellerH_bg_BG.addendums.cfg", "1Broken\r\n1Names\r\n");
  WriteFileBytes(addendums / "VettraQASpellerH_bg_BG.Names.txt", "неправилин\r\n");
  const fs::path broken = addendums / "VettraQASpellerH_bg_BG.Broken.txt";
  if (::geteuid() != 0) {
    WriteFileBytes(broken, "x");
    fs::permissions(broken, fs::perms::none);
  } else {
    fs::create_symlink("/proc/sys/vm/compact_memory", broken);  // write-only even for root
  }
  if (std::ifstream(broken).is_open()) GTEST_SKIP() << "no way to make a file unreadable here";
  TRun run = RunHost({"--batch", "--no-suggest", "--format", "gnu", sample});
  EXPECT_EQ(run.Exit, 2) << run.Err;
  EXPECT_NE(run.Err.find(broken.string()), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out.find("неправилин"), std::string::npos) << "Names applies: " << run.Out;
  EXPECT_EQ(Lines(run.Out), 3u) << run.Out;
}

// The access-key marker a PO header names holds for that file's entries only; credits entries
// hold names, not words, and are skipped as untranslated ones are.
TEST(HostProgram, AcceleratorMarkerOfTheHeaderAndCreditsEntries) {
  TempDir dir;
  const std::string header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  WriteFileBytes(dir.Path() / "marked.po",
                 header +
                     "\"X-Accelerator-Marker: _\\n\"\n\n"
                     "msgid \"Save\"\nmsgstr \"Запа_звене\"\n\n"
                     "msgid \"translator-credits\"\nmsgstr \"Иван Пеетров\"\n\n"
                     "msgctxt \"NAME OF TRANSLATORS\"\nmsgid \"Your names\"\n"
                     "msgstr \"Гошо Гошков\"\n");
  WriteFileBytes(dir.Path() / "plain.po",
                 header +
                     "\nmsgid \"Save\"\nmsgstr \"Запа_звене\"\n\n"
                     "msgid \"New win&dow\"\nmsgstr \"Нов прозаре&ц\"\n\n"
                     "msgid \"Your emails\"\nmsgstr \"ivan@example.org\"\n\n"
                     "msgid \"Translated by\"\nmsgstr \"Преведено от Иван Пеетров\"\n");
  TRun run = RunHost({"--batch", "--json", "--no-suggest", (dir.Path() / "marked.po").string(),
                      (dir.Path() / "plain.po").string()});
  ASSERT_EQ(run.Exit, 1) << run.Err;
  const auto j = nlohmann::json::parse(run.Out);
  EXPECT_EQ(j["skipped"], 3);
  std::vector<std::string> words;
  for (const auto& r : j["results"])
    words.push_back(fs::path(r["file"].get<std::string>()).filename().string() + " " +
                    r["key"].get<std::string>() + " " + std::to_string(r["line"].get<int>()));
  EXPECT_EQ(words, (std::vector<std::string>{"marked.po запа_звене 6", "plain.po прозаре&ц 8",
                                             "plain.po пеетров 14"}));
}

// Source words spelt in Cyrillic, placeholders, derived forms, date abbreviations and format codes
// pass by default; a misspelling beside each stays, and turning the two options off gives the
// words back.
TEST(HostProgram, SourceSpellingsDerivedFormsAndFormatCodes) {
  TempDir dir;
  WriteFileBytes(
      dir.Path() / "rules.po",
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgid \"Written by Bruno Haible.\"\nmsgstr \"Написано от Бруно Хаибле и Брнуо.\"\n\n"
      "msgid \"  -d, --domain=TEXTDOMAIN  from TEXTDOMAIN\"\n"
      "msgstr \"  -d, --domain=ОБЛАСТТЕКСТ  от ОБЛАСТТЕКСТ\"\n\n"
      "msgid \"Redirection\"\nmsgstr \"Адресация и адрессация\"\n\n"
      "msgid \"%b month (Jan), ^[yY], MMDDhhmm\"\n"
      "msgstr \"%b месец (яну, ДЕК), ^[yYдД], ММДДччмм\"\n");
  auto words = [&](std::vector<std::string> aArgs) {
    std::vector<std::string> args = {"--batch", "--json", "--no-suggest"};
    args.insert(args.end(), aArgs.begin(), aArgs.end());
    args.push_back((dir.Path() / "rules.po").string());
    TRun run = RunHost(args);
    EXPECT_EQ(run.Exit, 1) << run.Err;
    std::vector<std::string> reported;
    const nlohmann::json report = nlohmann::json::parse(run.Out);
    for (const auto& r : report["results"]) reported.push_back(r["word"]);
    return reported;
  };
  EXPECT_EQ(words({}), (std::vector<std::string>{"Брнуо", "адрессация"}));
  EXPECT_EQ(words({"--include", "source-spellings,derived-forms"}),
            (std::vector<std::string>{"Бруно", "Хаибле", "Брнуо", "ОБЛАСТТЕКСТ", "ОБЛАСТТЕКСТ",
                                      "Адресация", "адрессация"}));
}

// Each PO place is the word's own line and column: in a file of an 8-bit charset, under a domain
// directive, and after a msgid on the msgstr's line.
TEST(HostProgram, PoPlacesInEightBitFilesDomainsAndOneLineEntries) {
  const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=";
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string> places;
  };
  const Row rows[] = {
      {"windows-1251 continuation",
       header + "windows-1251\\n\"\n\nmsgid \"a\"\nmsgstr \"\"\n\"\xe4\xee\xe1\xf0\xe5 "
                "\xe3\xf0\xe5\xf8\xea\xea\xe0\"\n",
       {"7:8"}},
      {"domain directives",
       header + "UTF-8\\n\"\n\ndomain \"other\"\n\nmsgid \"b\"\nmsgstr \"грешкка две\"\n\n"
                "domain \"messages\"\n\nmsgid \"a\"\nmsgstr \"едно грешкка\"\n",
       {"13:14", "8:9"}},
      {"msgid and msgstr on one line",
       header + "UTF-8\\n\"\n\nmsgid \"a\" msgstr \"грешкка едно\"\n\nmsgid \"b\"\n"
                "msgstr \"добре грешкка\"\n",
       {"5:19", "8:15"}},
  };
  for (const Row& row : rows) {
    TempDir dir;
    WriteFileBytes(dir.Path() / "a.po", row.bytes);
    std::string log;
    TRun run = RunRecorded({"--batch", "--format", "gnu", (dir.Path() / "a.po").string()}, log,
                           {{"VETTRA_FAKE_WORDS", "грешкка"}});
    EXPECT_EQ(run.Exit, 1) << row.name << ": " << run.Err;
    std::vector<std::string> places;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
      const size_t colon = line.find(".po:");
      places.push_back(line.substr(colon + 4, line.find(": ", colon) - colon - 4));
    }
    std::sort(places.begin(), places.end());  // the segments come domain by domain
    EXPECT_EQ(places, row.places) << row.name << ": " << run.Out;
  }
}

// Many words of one target are placed by one walk over it: each still gets its own line and
// column, past tags, entities and line breaks in XML, continuation strings in PO.
TEST(HostProgram, EveryWordOfOneTargetHasItsOwnPlace) {
  struct Row {
    const char* name;
    const char* fileName;
    std::string bytes;
    std::vector<std::string> places;
  };
  const Row rows[] = {
      {"xliff",
       "a.xlf",
       "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"1\"><source>a</source>\n"
       "<target>грешкка <g id=\"1\">и &amp; грешкка</g>\nред грешкка</target></trans-unit>"
       "</body></file></xliff>\n",
       {"3:9", "3:35", "4:5"}},
      {"po",
       "a.po",
       "msgid \"a\"\nmsgstr \"\"\n\"грешкка и \\\"грешкка\\\"\\n\"\n\"  грешкка\"\n",
       {"3:2", "3:14", "4:4"}},
      {"tsv", "a.tsv", "source\tгрешкка, грешкка грешкка\n", {"1:8", "1:17", "1:25"}},
  };
  for (const Row& row : rows) {
    TempDir dir;
    WriteFileBytes(dir.Path() / row.fileName, row.bytes);
    std::string log;
    TRun run = RunRecorded({"--batch", "--format", "gnu", (dir.Path() / row.fileName).string()},
                           log, {{"VETTRA_FAKE_WORDS", "грешкка"}});
    EXPECT_EQ(run.Exit, 1) << row.name << ": " << run.Err;
    std::vector<std::string> places;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
      const size_t colon = line.find(row.fileName) + std::strlen(row.fileName) + 1;
      places.push_back(line.substr(colon, line.find(": ", colon) - colon));
    }
    EXPECT_EQ(places, row.places) << row.name << ": " << run.Out;
  }
}

// A plug-in named through a link finds its dictionary, for the suggestions too, in the folder
// it really lies in.
TEST(HostProgram, ALinkedPluginStillSuggests) {
  TempDir dir;
  fs::create_symlink(BinDir() / "VettraQASpellerH_bg_BG.so", dir.Path() / "speller.so");
  const std::string sample = (fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po").string();
  vettra::testing::ScopedUserDirs userDirs;
  TRun run = RunHost(
      {"--batch", "--plugin", (dir.Path() / "speller.so").string(), "--format", "gnu", sample});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_NE(run.Out.find("дириктория (suggestions: директория"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("(no suggestions)"), std::string::npos) << run.Out;
}

// A settings file that is a FIFO or a link to a device is never read: the run neither hangs nor
// grows, and says once that the file was not used.
TEST(HostProgram, ASettingsFileThatIsNoFileIsPassedOverOnce) {
  const std::string sample = (fs::path(VETTRA_SOURCE_DIR) / "data/samples/sample_bg.po").string();
  for (const char* kind : {"fifo", "device"}) {
    vettra::testing::ScopedUserDirs userDirs;
    const fs::path settings = fs::path(std::getenv("XDG_CONFIG_HOME")) / "vettra/settings.json";
    fs::create_directories(settings.parent_path());
    if (std::string(kind) == "fifo")
      ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    else
      fs::create_symlink("/dev/zero", settings);
    TRun run = vettra::testing::RunChild(
        Host(), {"--batch", "--no-suggest", "--format", "gnu", sample},
        {"VETTRA_QA_REVIEW", "DISPLAY", "WAYLAND_DISPLAY"}, {}, {}, std::chrono::seconds(60));
    ASSERT_FALSE(run.TimedOut) << kind;
    EXPECT_EQ(run.Exit, 1) << kind << ": " << run.Err;
    EXPECT_EQ(Lines(run.Out), 5u) << kind;
    const std::string said =
        "The settings file " + settings.string() + " is not a regular file: it is not used.";
    const size_t first = run.Err.find(said);
    EXPECT_NE(first, std::string::npos) << kind << ": " << run.Err;
    EXPECT_EQ(run.Err.find(said, first + 1), std::string::npos) << kind << ": said twice";
  }
}

TEST(HostProgram, CleanRunExitsZeroAndSaysSo) {
  std::string log;
  TRun run = RunRecorded({Fixture("pairs.tsv")}, log);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "No misspellings in 2 segments of 1 file; 1 without a target text not checked.\n");
}

TEST(HostProgram, TableJsonCsvAndOutputFile) {
  std::string log;
  TEnv words{{"VETTRA_FAKE_WORDS", "грешкка"}};
  TRun table = RunRecorded({Fixture("entries.po")}, log, words);
  EXPECT_EQ(table.Exit, 1);
  EXPECT_NE(table.Out.find("Word"), std::string::npos) << table.Out;
  EXPECT_NE(table.Out.find("Не може да се отвори %s: ⟦грешкка⟧"), std::string::npos) << table.Out;
  EXPECT_NE(table.Out.find("3 misspellings (1 word) in 6 segments of 1 file"), std::string::npos)
      << table.Out;

  TRun json = RunRecorded({"--json", Fixture("entries.po")}, log, words);
  EXPECT_EQ(json.Exit, 1);
  auto j = nlohmann::json::parse(json.Out);
  ASSERT_EQ(j["results"].size(), 3u);
  EXPECT_EQ(j["results"][2]["id"], "One file");
  EXPECT_EQ(j["results"][2]["part"], "msgstr[1]");
  EXPECT_EQ(j["results"][2]["context"], "%d файла грешкка");
  EXPECT_EQ(j["results"][2]["offset"], 9);

  TempDir dir;
  fs::path report = dir.Path() / "report.csv";
  TRun file =
      RunRecorded({"--csv", "--output", report.string(), Fixture("entries.po")}, log, words);
  EXPECT_EQ(file.Exit, 1) << file.Err;
  EXPECT_EQ(file.Out, "");
  EXPECT_EQ(Lines(ReadFileBytes(report)), 4u);

  // A pipe (or device) named by --output is written in place, never replaced by a file.
  fs::path fifo = dir.Path() / "report.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Held open for writing, so that the reader sees the end even if the pipe were replaced.
  int holder = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  std::string piped;
  std::thread reader([&] {
    std::ifstream in(fifo, std::ios::binary);
    piped.assign(std::istreambuf_iterator<char>(in), {});
  });
  TRun pipe = RunRecorded({"--csv", "--output", fifo.string(), Fixture("entries.po")}, log, words);
  close(holder);
  reader.join();
  EXPECT_EQ(pipe.Exit, 1) << pipe.Err;
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Lines(piped), 4u) << piped;

  TRun both = RunRecorded({"--csv", "--json", Fixture("entries.po")}, log);
  EXPECT_EQ(both.Exit, 2);
  EXPECT_EQ(log, "");
}

struct TUnwritable {
  const char* Name;
  std::vector<std::string> Args;
  bool StdoutFull;
  const char* Expected;
};

// A report that does not reach its place is a failure, never a run that found nothing.
TEST(HostProgram, AReportThatCannotBeWrittenIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const TUnwritable cases[] = {
      {"table_to_stdout",
       {Fixture("entries.po")},
       true,
       "standard output: cannot write the report"},
      {"json_to_stdout", {"--json", Fixture("entries.po")}, true, "standard output: cannot write"},
      {"output_device",
       {"-o", "/dev/full", Fixture("entries.po")},
       false,
       "/dev/full: cannot write"},
      {"declaration", {}, true, "standard output: cannot write"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--plugin", VETTRA_RECORDING_PLUGIN};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    TRun run = RunProgram(Host(), args, {{"VETTRA_FAKE_WORDS", "грешкка"}}, {},
                          c.StdoutFull ? "/dev/full" : "");
    EXPECT_EQ(run.Exit, 2) << c.Name;
    EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << ": " << run.Err;
    EXPECT_NE(run.Err.find("No space left on device"), std::string::npos)
        << c.Name << ": " << run.Err;
  }
}

// --output naming an input file, by any path or link, is refused before anything is read.
TEST(HostProgram, TheReportNeverReplacesAnInputFile) {
  TempDir dir;
  const fs::path input = dir.Path() / "entries.po";
  fs::copy_file(Fixture("entries.po"), input);
  fs::create_hard_link(input, dir.Path() / "link.po");
  const std::string before = ReadFileBytes(input);
  for (const fs::path& output : {input, dir.Path() / "." / "entries.po", dir.Path() / "link.po"}) {
    std::string log;
    TRun run = RunRecorded({"-o", output.string(), Fixture("pairs.tsv"), input.string()}, log,
                           {{"VETTRA_FAKE_WORDS", "грешкка"}});
    EXPECT_EQ(run.Exit, 2) << output;
    EXPECT_NE(run.Err.find("is the input file " + input.string()), std::string::npos) << run.Err;
    EXPECT_EQ(log, "") << output;
    EXPECT_EQ(ReadFileBytes(input), before) << output;
  }
}

// --output names where the report goes: the file a link names (the link stays), standard
// output for "-" or a device, a pipe written in place; never a word list the run reads; a new
// file with the mode the umask gives.
TEST(HostProgram, TheReportGoesWhereTheOutputPoints) {
  TempDir dir;
  const fs::path real = dir.Path() / "reports" / "real.txt";
  fs::create_directories(real.parent_path());
  WriteFileBytes(real, "old");
  fs::permissions(real, static_cast<fs::perms>(0640));
  fs::create_symlink("reports/real.txt", dir.Path() / "link.txt");
  const TEnv words = {{"VETTRA_FAKE_WORDS", "грешкка"}};
  std::string log;
  TRun linked =
      RunRecorded({"-o", (dir.Path() / "link.txt").string(), Fixture("pairs.tsv")}, log, words);
  EXPECT_EQ(linked.Exit, 1) << linked.Err;
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.txt"));
  EXPECT_NE(ReadFileBytes(real).find("⟦Грешкка⟧"), std::string::npos) << ReadFileBytes(real);
  EXPECT_EQ(static_cast<unsigned>(fs::status(real).permissions()), 0640u) << "the mode stays";

  TRun dash = RunRecorded({"-o", "-", Fixture("pairs.tsv")}, log, words);
  EXPECT_EQ(dash.Exit, 1) << dash.Err;
  EXPECT_NE(dash.Out.find("⟦Грешкка⟧"), std::string::npos) << dash.Out;
  EXPECT_FALSE(fs::exists(fs::current_path() / "-"));

  const fs::path fifo = dir.Path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = ReadFileBytes(fifo); });
  TRun toFifo = RunRecorded({"-o", fifo.string(), Fixture("pairs.tsv")}, log, words);
  reader.join();
  EXPECT_EQ(toFifo.Exit, 1) << toFifo.Err;
  EXPECT_NE(piped.find("⟦Грешкка⟧"), std::string::npos) << piped;
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);

  const fs::path list = dir.Path() / "words.txt";
  WriteFileBytes(list, "Vettra\n");
  for (const fs::path& output : {list, dir.Path() / "." / "words.txt"}) {
    TRun run = RunRecorded(
        {"--batch", "--words", list.string(), "-o", output.string(), Fixture("pairs.tsv")}, log,
        words);
    EXPECT_EQ(run.Exit, 2) << output;
    EXPECT_NE(run.Err.find("is the word list " + list.string()), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFileBytes(list), "Vettra\n");
  }

  const mode_t saved = umask(077);
  TRun fresh =
      RunRecorded({"-o", (dir.Path() / "new.txt").string(), Fixture("pairs.tsv")}, log, words);
  umask(saved);
  EXPECT_EQ(fresh.Exit, 1) << fresh.Err;
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir.Path() / "new.txt").permissions()), 0600u);
}

// An output that cannot be made is refused before any input is read; usage and help that cannot
// be printed are errors too.
TEST(HostProgram, AnOutputThatCannotBeMadeStopsTheRunFirst) {
  std::string log;
  TRun run = RunRecorded({"-o", "/nonexistent/folder/out.json", Fixture("pairs.tsv")}, log);
  EXPECT_EQ(run.Exit, 2);
  EXPECT_NE(run.Err.find("/nonexistent/folder/out.json"), std::string::npos) << run.Err;
  EXPECT_EQ(log, "") << "the plug-in never ran";
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"-h"}}) {
    TRun usage = RunProgram(Host(), args, {}, {}, "/dev/full");
    EXPECT_EQ(usage.Exit, 2) << args.size();
    EXPECT_NE(usage.Err.find("cannot write the usage: No space left on device"), std::string::npos)
        << usage.Err;
  }
}

// Nothing of a run is left in the temporary folder or beside the report when the run is killed:
// the copy of standard input has no name once open, and the report's temporary file goes on
// SIGINT, SIGTERM and SIGPIPE.
TEST(HostProgram, AStoppedRunLeavesNoCopiesBehind) {
  TempDir dir;
  const fs::path tmp = dir.Path() / "tmp";
  fs::create_directories(tmp);
  TRun killed = vettra::testing::RunChild(
      Host(), {"--plugin", VETTRA_RECORDING_PLUGIN, "--format-in", "tsv", "-"}, {},
      {{"TMPDIR", tmp.string()}, {"VETTRA_FAKE_SLEEP", "3000"}}, {}, std::chrono::milliseconds(700),
      {}, Fixture("pairs.tsv"));
  EXPECT_TRUE(killed.TimedOut);
  EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();

  for (int signal : {SIGINT, SIGTERM, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    const fs::path out = dir.Path() / "out.json";
    WriteFileBytes(out, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("VETTRA_FAKE_SLEEP", "5000", 1);
      const std::string host = Host().string();
      execl(host.c_str(), host.c_str(), "--plugin", VETTRA_RECORDING_PLUGIN, "--json", "-o",
            out.c_str(), Fixture("pairs.tsv").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The temporary file is made before the inputs are read; the plug-in then sleeps.
    auto Temporaries = [&] {
      return std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()) - 2;
    };
    for (int i = 0; i < 500 && Temporaries() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Temporaries(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(ReadFileBytes(out), "old");
    EXPECT_EQ(Temporaries(), 0);
  }
}

// File names and texts reach the terminal escaped: no escape sequence, line break or bidi control
// of theirs acts on it, in the report or in a message.
TEST(HostProgram, ControlCharactersReachTheTerminalEscaped) {
  TempDir dir;
  const fs::path file = dir.Path() / "a\x1B[31m\nb.tsv";
  WriteFileBytes(file, "src\tгрешкка \u202Eобратно\x7F\u009B\n");
  std::string log;
  TRun run = RunRecorded({file.string()}, log, {{"VETTRA_FAKE_WORDS", "грешкка"}});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_NE(run.Out.find("a\\u001B[31m\\nb.tsv:1"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("⟦грешкка⟧ \\u202Eобратно\\u007F\\u009B"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find('\x1B'), std::string::npos) << run.Out;

  TRun missing = RunRecorded({(dir.Path() / "c\x1B[31m\nd.tsv").string()}, log);
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_EQ(Lines(missing.Err), 1u) << missing.Err;
  EXPECT_NE(missing.Err.find("c\\u001B[31m\\nd.tsv: cannot open"), std::string::npos)
      << missing.Err;
}

TEST(HostProgram, BatchSetsTheReviewModeForThePlugin) {
  std::string log;
  TRun batch = RunRecorded({"--batch", Fixture("pairs.tsv")}, log);
  EXPECT_EQ(log.substr(0, log.find('\n')), "begin review=batch");
  EXPECT_EQ(batch.Err, "");

  // Without a display an interactive review would wait for nobody: the host refuses before it
  // passes anything, unless a Qt platform is named explicitly.
  TRun interactive = RunRecorded({Fixture("pairs.tsv")}, log, {{"QT_QPA_PLATFORM", ""}});
  EXPECT_EQ(interactive.Exit, 2);
  EXPECT_EQ(log, "");
  EXPECT_NE(interactive.Err.find("no display"), std::string::npos) << interactive.Err;
  TRun offscreen = RunRecorded({Fixture("pairs.tsv")}, log, {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(log.substr(0, log.find('\n')), "begin review=(unset)");
  EXPECT_EQ(offscreen.Err, "");
  TRun shown = RunRecorded({Fixture("pairs.tsv")}, log, {{"DISPLAY", ":0"}});
  EXPECT_EQ(shown.Err, "");
}

TEST(HostProgram, FormatInOverridesTheExtension) {
  TempDir dir;
  fs::path file = dir.Path() / "pairs.data";
  fs::copy_file(Fixture("pairs.tsv"), file);
  std::string log;
  TRun unknown = RunRecorded({file.string()}, log);
  EXPECT_EQ(unknown.Exit, 2);
  EXPECT_NE(unknown.Err.find("unknown file type"), std::string::npos) << unknown.Err;
  TRun tsv = RunRecorded({"--format-in", "tsv", file.string()}, log);
  EXPECT_EQ(tsv.Exit, 0) << tsv.Err;
  EXPECT_EQ(Lines(log), 5u) << log;  // begin, two segments, first, end
}

struct TBadInput {
  const char* Name;
  const char* FileName;
  std::string Bytes;
  const char* Expected;  // in the message, after the file name
};

// A file that cannot be read is named, each as a process of its own with its status: alone it
// stops the run before the plug-in sees anything; beside a good file, the good one is still
// checked and reported, and the status is 2.
TEST(HostProgram, BadInputIsNamedAndTheOtherFilesAreStillChecked) {
  using namespace std::string_literals;
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const TBadInput cases[] = {
      {"malformed_xml", "bad.xlf", "<xliff version=\"1.2\">\n<file>\n<body>\n</file>",
       ":4: malformed XML"},
      {"garbage_xliff", "garbage.xlf", garbage, ": malformed XML"},
      {"garbage_tmx", "garbage.tmx", garbage, ": malformed XML"},
      {"garbage_po", "garbage.po", garbage, ":"},
      // Its first byte is a CR, which ends the first line.
      {"garbage_tsv", "garbage.tsv", garbage, ":2: not"},
      {"empty_po", "empty.po", "", ": the file is empty"},
      {"empty_xliff", "empty.xlf", "", ": the file is empty"},
      {"tsv_line_without_target", "short.tsv", "a\tб\nno target here\n", ":2: no tab"},
      // A NUL would hide the rest of the target from the check.
      {"xliff_nul_reference", "nul.xlf",
       "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"1\"><source>a</source>\n"
       "<target>добре&#0; грешкка</target></trans-unit></body></file></xliff>",
       ":3: malformed XML"},
      {"po_raw_nul", "nul.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"a\"\n"
       "msgstr \"добре\0 грешкка\"\n"s,
       ":5: not text"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::path file = dir.Path() / c.FileName;
    WriteFileBytes(file, c.Bytes);
    std::string log;
    TRun alone = RunRecorded({file.string()}, log);
    EXPECT_EQ(alone.Exit, 2) << c.Name;
    EXPECT_EQ(alone.Out, "") << c.Name;
    EXPECT_EQ(log, "") << c.Name;

    TRun run = RunRecorded({Fixture("pairs.tsv"), file.string()}, log);
    EXPECT_EQ(run.Exit, 2) << c.Name;
    EXPECT_EQ(Lines(run.Err), 1u) << c.Name << ": " << run.Err;
    const std::string prefix = "vettra-qa: " + file.string();
    EXPECT_EQ(run.Err.rfind(prefix, 0), 0u) << c.Name << ": " << run.Err;
    EXPECT_NE(run.Err.find(c.Expected, prefix.size()), std::string::npos)
        << c.Name << ": " << run.Err;
    // The good file is checked and reported all the same.
    EXPECT_NE(log.find("segment 2 The <ut>{0}</ut> error"), std::string::npos) << c.Name << log;
    EXPECT_NE(run.Out.find("in 2 segments of 2 files"), std::string::npos) << c.Name << run.Out;
  }

  std::string log;
  TRun missing = RunRecorded({"/nonexistent/file.po"}, log);
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_EQ(missing.Err.rfind("vettra-qa: /nonexistent/file.po: cannot open", 0), 0u)
      << missing.Err;
  EXPECT_EQ(log, "");
}

TEST(HostProgram, AMissingTargetIsSkippedNotAnError) {
  TempDir dir;
  fs::path file = dir.Path() / "untranslated.xlf";
  WriteFileBytes(file,
                 "<xliff version=\"1.2\"><file><body><trans-unit id=\"1\"><source>Only source"
                 "</source></trans-unit><trans-unit id=\"2\"><source>Empty</source><target/>"
                 "</trans-unit></body></file></xliff>");
  std::string log;
  TRun run = RunRecorded({file.string()}, log);
  EXPECT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(log, "begin review=(unset)\nfirst\nend\n");
  EXPECT_NE(run.Out.find("in 0 segments of 1 file; 2 without a target"), std::string::npos)
      << run.Out;
}

TEST(HostProgram, LargeFileOf200000Segments) {
  TempDir dir;
  fs::path file = dir.Path() / "large.xlf";
  {
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\"><file><body>\n";
    for (int i = 0; i < 200000; ++i) {
      out << "<trans-unit id=\"u" << i << "\"><source>Copy %s to file " << i << "</source>"
          << "<target>Копиране на %s във файл " << i << (i % 1000 == 999 ? " грешкка" : "")
          << "</target></trans-unit>\n";
    }
    out << "</body></file></xliff>\n";
  }
  fs::path report = dir.Path() / "report.json";
  TRun run =
      RunHost({"--plugin", VETTRA_RECORDING_PLUGIN, "--json", "-o", report.string(), file.string()},
              {{"VETTRA_FAKE_WORDS", "грешкка,s"}});
  ASSERT_EQ(run.Exit, 1) << run.Err;
  auto j = nlohmann::json::parse(ReadFileBytes(report));
  EXPECT_EQ(j["segments_checked"], 200000);
  ASSERT_EQ(j["misspellings"], 200);  // "s" of "%s" never reaches the checker
  EXPECT_EQ(j["results"][199]["id"], "u199999");
  EXPECT_EQ(j["results"][199]["line"], 200002);
}

TEST(HostProgram, AMisbehavingPluginCannotHangOrCrashTheHost) {
  std::string log;
  TRun endless = RunRecorded({Fixture("pairs.tsv")}, log, {{"VETTRA_FAKE_ENDLESS", "1"}});
  EXPECT_EQ(endless.Exit, 2);
  EXPECT_NE(endless.Err.find("more results than the texts hold"), std::string::npos) << endless.Err;
  EXPECT_EQ(log.substr(log.size() - 4), "end\n");  // the run is still ended

  TRun foreign = RunRecorded({Fixture("pairs.tsv")}, log,
                             {{"VETTRA_FAKE_WORDS", "грешкка"}, {"VETTRA_FAKE_SEGID", "foreign"}});
  EXPECT_EQ(foreign.Exit, 1) << foreign.Err;
  EXPECT_NE(foreign.Out.find("(unknown segment)"), std::string::npos) << foreign.Out;
}

// Several files are read side by side; the report is still in file order, each file's results
// as a run on that file alone gives them.
TEST(HostProgram, SeveralFilesReportAsEachAloneInFileOrder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(vettra::testing::CorpusDir()))
    if (entry.path().extension() == ".po") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 8u);
  // A result's segment is a number within its report: it is compared by what it refers to.
  auto results = [](const std::string& out) {
    const nlohmann::json report = nlohmann::json::parse(out);
    nlohmann::json resolved = nlohmann::json::array();
    for (nlohmann::json result : report["results"]) {
      result["segment"] = report["segments"][result["segment"].get<size_t>()];
      resolved.push_back(result);
    }
    return resolved;
  };
  nlohmann::json alone = nlohmann::json::array();
  for (const std::string& file : files) {
    TRun run = RunHost({"--batch", "--no-suggest", "--json", file});
    ASSERT_LE(run.Exit, 1) << file << ": " << run.Err;
    for (const auto& result : results(run.Out)) alone.push_back(result);
  }
  std::vector<std::string> args = {"--batch", "--no-suggest", "--json"};
  args.insert(args.end(), files.begin(), files.end());
  TRun all = RunHost(args);
  ASSERT_EQ(all.Exit, 1) << all.Err;
  EXPECT_EQ(results(all.Out), alone);
}

// The texts are made and checked in batches on every processor the run may use; on one
// processor the same work is done in order on one thread. The reports are the same.
TEST(HostProgram, OneProcessorOrManyGiveTheSameReport) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  int cpu = 0;
  while (!CPU_ISSET(cpu, &set)) ++cpu;
  std::vector<std::string> args = {"--batch", "--no-suggest", "--json"};
  for (const auto& entry : fs::directory_iterator(vettra::testing::CorpusDir()))
    if (entry.path().extension() == ".po") args.push_back(entry.path().string());
  std::sort(args.begin() + 3, args.end());
  std::vector<std::string> onOne = {"-c", std::to_string(cpu), Host().string()};
  onOne.insert(onOne.end(), args.begin(), args.end());
  TRun one = RunProgram("/usr/bin/taskset", onOne);
  TRun many = RunHost(args);
  ASSERT_EQ(one.Exit, 1) << one.Err;
  ASSERT_EQ(many.Exit, 1) << many.Err;
  EXPECT_GT(Lines(many.Out), 300u);
  EXPECT_TRUE(one.Out == many.Out);
}

}  // namespace
