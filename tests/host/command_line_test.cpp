// vettra-qa's command line as a user meets it: --version, the man page and the bash completion
// naming exactly the options that --help names, folders as inputs, fuzzy PO entries, words at
// their place, the table on a terminal.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using vettra::testing::BinDir;
using vettra::testing::ReadFileBytes;
using vettra::testing::TempDir;
using vettra::testing::WriteFileBytes;

vettra::testing::TChildRun RunHost(const std::vector<std::string>& args) {
  return vettra::testing::RunChild(BinDir() / "vettra-qa", args,
                                   {"VETTRA_QA_REVIEW", "DISPLAY", "WAYLAND_DISPLAY", "NO_COLOR"},
                                   {});
}

// The text with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The option names a text mentions: --long ones anywhere, -x ones standing alone; a name starts
// after a blank, a comma, a quote, a bracket or a bar and ends before one or before `=` or `{`.
std::set<std::string> OptionNames(const std::string& text) {
  constexpr std::string_view kBefore = " \t\n\r\f\v,\"(|", kAfter = " \t\n\r\f\v,\")|={";
  auto lower = [&](size_t i) { return i < text.size() && text[i] >= 'a' && text[i] <= 'z'; };
  std::set<std::string> names;
  for (size_t start = 0; start < text.size(); ++start) {
    if (text[start] != '-' || (start > 0 && kBefore.find(text[start - 1]) == kBefore.npos))
      continue;
    size_t end = start + 1;
    if (end < text.size() && text[end] == '-') ++end;
    if (!lower(end)) continue;
    while (lower(end) || (end < text.size() && text[end] == '-')) ++end;
    if (end == text.size() || kAfter.find(text[end]) != kAfter.npos)
      names.insert(text.substr(start, end - start));
    start = end - 1;
  }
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
  const std::string manPage =
      Replaced(ReadFileBytes(fs::path(VETTRA_SOURCE_DIR) / "data/vettra-qa.1"), "\\-", "-");
  // The completion offers the words of its list of options.
  const std::string script =
      ReadFileBytes(fs::path(VETTRA_SOURCE_DIR) / "data/vettra-qa.bash-completion");
  constexpr std::string_view kList = "local options=\"";
  const size_t list = script.find(kList);
  ASSERT_NE(list, std::string::npos);
  const size_t listEnd = script.find('"', list + kList.size());
  ASSERT_NE(listEnd, std::string::npos);
  const std::string completion = script.substr(list + kList.size(), listEnd - list - kList.size());
  for (const auto& [name, text] : {std::pair{"man page", manPage}, {"completion", completion}})
    EXPECT_EQ(Joined(OptionNames(text)), Joined(options)) << name << " and --help differ";
}

// A file under `root`, its folders made first.
void Put(const fs::path& root, const std::string& name, const std::string& bytes) {
  fs::create_directories((root / name).parent_path());
  WriteFileBytes(root / name, bytes);
}

constexpr char kPoWithMisspelling[] =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "msgid \"Timer\"\nmsgstr \"таймерр\"\n";

TEST(HostCommandLine, AFolderStandsForItsBilingualFilesInPathOrder) {
  TempDir dir;
  const fs::path root = dir.Path() / "project";
  Put(root, "z.tsv", "Timer\tтаймерр\n");
  Put(root, "a-b.tsv", "Timer\tтаймерр\n");
  Put(root, "a/b.po", kPoWithMisspelling);
  Put(root, "a/c.sdlxliff",
      "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"><file><body>\n"
      "<trans-unit id=\"1\"><source>Timer</source><target>таймерр</target></trans-unit>\n"
      "</body></file></xliff>\n");
  // Left out: hidden folders and files, templates, notes, files of no known kind.
  Put(root, ".git/d.po", kPoWithMisspelling);
  Put(root, "sub/.hidden/e.po", kPoWithMisspelling);
  Put(root, ".f.tsv", "Timer\tтаймерр\n");
  Put(root, "t.pot", kPoWithMisspelling);
  Put(root, "notes.txt", "no tab here\n");
  Put(root, "image.png", "\x89PNG");

  const std::string r = root.string();
  const vettra::testing::TChildRun run =
      RunHost({"--batch", "--format", "gnu", "--no-suggest", r + "/"});
  EXPECT_EQ(run.Exit, 1) << run.Err;
  EXPECT_EQ(run.Err, "");
  // Path order takes a folder's files together: a/ before a-b.tsv.
  EXPECT_EQ(run.Out, r + "/a/b.po:5:9: misspelling таймерр\n" + r +
                         "/a/c.sdlxliff:3:50: misspelling таймерр\n" + r +
                         "/a-b.tsv:1:7: misspelling таймерр\n" + r +
                         "/z.tsv:1:7: misspelling таймерр\n");

  const vettra::testing::TChildRun poOnly =
      RunHost({"--batch", "--format", "gnu", "--no-suggest", "--format-in", "po", r});
  EXPECT_EQ(poOnly.Exit, 1) << poOnly.Err;
  EXPECT_EQ(poOnly.Out, r + "/a/b.po:5:9: misspelling таймерр\n");

  // A folder with nothing to check and a named template are named; the rest is still checked.
  fs::create_directories(dir.Path() / "empty/.git");
  Put(dir.Path(), "empty/.git/x.po", kPoWithMisspelling);
  const vettra::testing::TChildRun named =
      RunHost({"--batch", "--format", "gnu", "--no-suggest", (dir.Path() / "empty").string(),
               (root / "t.pot").string(), (root / "z.tsv").string()});
  EXPECT_EQ(named.Exit, 2);
  EXPECT_EQ(named.Out, r + "/z.tsv:1:7: misspelling таймерр\n");
  for (const char* message :
       {"empty: the folder holds no XLIFF, PO, TMX or TSV file\n",
        "t.pot: a PO template (.pot) holds no translations; check the .po files made from it\n"})
    EXPECT_NE(named.Err.find(message), std::string::npos) << message << named.Err;
}

// Each unit's word is reported at its place in the file's own line, written as the target has it,
// whatever stands before it in the line: tags, entities, CDATA, comments, line ends.
TEST(HostCommandLine, XliffAndTmxWordsStandAtTheirColumnInTheFileLine) {
  const std::vector<std::string> targets = {
      "<target>Таймерр</target>",
      "<target>и &amp; на &#1103; &#x44F; таймерр</target>",
      "<target><![CDATA[и < на]]> таймерр</target>",
      "<target><![CDATA[таймерр]]></target>",
      "<target>и<!-- a note --> таймерр</target>",
      "<target>и<g id=\"1\"/> на <g id=\"2\">от</g> таймерр</target>",
      "<target><ph id=\"1\">&lt;b&gt;</ph> таймерр</target>",
      "<target>първи ред\r\n  втори таймерр</target>",
      "<target>първи ред\n  втори\n таймерр</target>",
  };
  std::string xliff = "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"><file><body>\n";
  for (size_t i = 0; i < targets.size(); ++i)
    xliff += "  <trans-unit id=\"" + std::to_string(i) + "\"><source>Timer &amp; co</source>" +
             targets[i] + "</trans-unit>\n";
  xliff += "</body></file></xliff>\n";
  const std::string tmx =
      "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n<tu><tuv xml:lang=\"en\"><seg>T</seg>"
      "</tuv><tuv xml:lang=\"bg\"><seg>Сложен <bpt "
      "i=\"1\">&lt;b&gt;</bpt>таймерр</seg></tuv></tu>\n"
      "</body></tmx>\n";

  TempDir dir;
  for (const auto& [name, text] : {std::pair{"units.xlf", xliff}, {"memory.tmx", tmx}}) {
    const fs::path file = dir.Path() / name;
    WriteFileBytes(file, text);
    // The places the file itself gives: the line of each word, and its characters before it.
    std::string expected;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      for (const char* word : {"Таймерр", "таймерр"}) {
        const size_t at = line.find(word);
        if (at == std::string::npos) continue;
        size_t column = 1;
        for (size_t i = 0; i < at; ++i)
          column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        expected += file.string() + ":" + std::to_string(number) + ":" + std::to_string(column) +
                    ": misspelling " + word + "\n";
      }
    }
    const vettra::testing::TChildRun run = RunHost(
        {"--batch", "--format", "gnu", "--no-suggest", "--target-lang", "bg", file.string()});
    EXPECT_EQ(run.Exit, 1) << run.Err;
    EXPECT_EQ(run.Out, expected) << name;
  }
}

TEST(HostCommandLine, SkipFuzzyLeavesFuzzyEntriesOutAndCountsThem) {
  TempDir dir;
  const fs::path po = dir.Path() / "bg.po";
  WriteFileBytes(po, std::string(kPoWithMisspelling) +
                         "\n#, fuzzy\nmsgid \"Timers\"\nmsgstr \"таймерри\"\n"
                         "\nmsgid \"Empty\"\nmsgstr \"\"\n");
  const vettra::testing::TChildRun all = RunHost({"--batch", "--no-suggest", po.string()});
  EXPECT_EQ(all.Exit, 1) << all.Err;
  EXPECT_NE(all.Out.find("таймерри"), std::string::npos) << all.Out;
  EXPECT_NE(all.Out.find("2 misspellings (2 words) in 2 segments of 1 file; 1 without a target "
                         "text not checked.\n"),
            std::string::npos)
      << all.Out;

  const vettra::testing::TChildRun skipped =
      RunHost({"--batch", "--no-suggest", "--skip-fuzzy", po.string()});
  EXPECT_EQ(skipped.Exit, 1) << skipped.Err;
  EXPECT_EQ(skipped.Out.find("таймерри"), std::string::npos) << skipped.Out;
  EXPECT_NE(skipped.Out.find("1 misspelling (1 word) in 1 segment of 1 file; 1 without a target "
                             "text and 1 fuzzy not checked.\n"),
            std::string::npos)
      << skipped.Out;
  const vettra::testing::TChildRun json =
      RunHost({"--batch", "--no-suggest", "--skip-fuzzy", "--json", po.string()});
  EXPECT_NE(json.Out.find("\"skipped\": 2,"), std::string::npos) << json.Out;
}

// The program on a pseudo-terminal of `columns` columns (through script(1)), with `env` set; what
// the terminal showed, CR LF line ends made LF.
std::string OnTerminal(const std::string& args, size_t columns, const std::string& env = "",
                       const fs::path& cwd = {}) {
  const std::string command = "stty cols " + std::to_string(columns) + "; " + env + " " +
                              (BinDir() / "vettra-qa").string() + " " + args;
  const vettra::testing::TChildRun run = vettra::testing::RunChild(
      "/usr/bin/script", {"-qfec", command, "/dev/null"},
      {"VETTRA_QA_REVIEW", "DISPLAY", "WAYLAND_DISPLAY", "NO_COLOR"}, {}, cwd);
  return Replaced(run.Out, "\r\n", "\n");
}

std::string WithoutEscapes(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\x1b[") == 0) {
      size_t end = at + 2;
      while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';'))
        ++end;
      if (end < text.size() && (text[end] == 'm' || text[end] == 'K')) {
        at = end;
        continue;
      }
    }
    out += text[at];
  }
  return out;
}

size_t Columns(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

// On a terminal the table fits its width and the word is in colour, in its column and in the
// target; NO_COLOR and --color never take the colour away, --color always brings it to a file.
TEST(HostCommandLine, TheTableOnATerminalFitsItsWidthAndColoursTheWord) {
  // From the source folder, so that the places are short enough for 80 columns.
  const std::string sample = "data/samples/sample_bg.po";
  const fs::path source = VETTRA_SOURCE_DIR;
  const std::string red = "\x1b[1;31m";
  const std::string coloured = OnTerminal("--batch " + sample, 80, "", source);
  EXPECT_NE(coloured.find(red + "дириктория\x1b[0m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\u27E6" + red + "дириктория\x1b[0m\u27E7"), std::string::npos)
      << coloured;
  std::istringstream lines(WithoutEscapes(coloured));
  size_t rows = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(Columns(line), 80u) << line;
    rows += line.find("sample_bg.po:") != std::string::npos;
  }
  EXPECT_EQ(rows, 5u) << coloured;
  EXPECT_NE(coloured.find("5 misspellings (4 words) in 32 segments of 1 file.\n"),
            std::string::npos);

  for (const auto& [args, env] : {std::pair{"--batch " + sample, std::string("NO_COLOR=1")},
                                  {"--batch --color never " + sample, std::string()}}) {
    const std::string plain = OnTerminal(args, 80, env, source);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos) << args << env << plain;
    EXPECT_NE(plain.find("⟦дириктория⟧"), std::string::npos) << plain;
  }

  // Redirected: the lines as wide as their cells, colour only when asked for.
  const std::string path = (source / sample).string();
  const vettra::testing::TChildRun redirected = RunHost({"--batch", path});
  EXPECT_EQ(redirected.Out.find('\x1b'), std::string::npos);
  EXPECT_NE(
      redirected.Out.find("Invalid preceding regular exp…  неправилен, неправилни, неправи лин"),
      std::string::npos)
      << redirected.Out;
  const vettra::testing::TChildRun always = RunHost({"--batch", "--color", "always", path});
  EXPECT_NE(always.Out.find(red + "дириктория\x1b[0m"), std::string::npos) << always.Out;
  EXPECT_EQ(WithoutEscapes(always.Out), redirected.Out);
}

// Progress goes to a terminal's standard error during a long run, never into a pipe.
TEST(HostCommandLine, ProgressOnlyOnATerminal) {
  TempDir dir;
  const fs::path big = dir.Path() / "big.tsv";
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "File " + std::to_string(i) + "\tФайл\n";
  WriteFileBytes(big, text);
  const std::string shown = OnTerminal("--batch --no-suggest " + big.string() + " >/dev/null", 80);
  EXPECT_NE(shown.find("checking 100000 segments of 1 file"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r\x1b[K"), std::string::npos) << "the line is taken away again";

  const vettra::testing::TChildRun piped = RunHost({"--batch", "--no-suggest", big.string()});
  EXPECT_EQ(piped.Exit, 0) << piped.Err;
  EXPECT_EQ(piped.Err, "");
}

}  // namespace
