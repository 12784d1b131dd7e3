// vettra-qa as a separate process in a project folder of its own: the project's .vettra-qa.toml,
// the command line over it, and the exit statuses CI steps rely on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/text.h"
#include "tests/support/child_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using vettra::testing::BinDir;
using vettra::testing::TempDir;
using vettra::testing::WriteFileBytes;
using TRun = vettra::testing::TChildRun;

// A repository with one file holding two misspellings, one of them upper-case, and a subfolder
// to run from.
class ProjectSettings : public ::testing::Test {
 protected:
  // The .git folder marks the top where the search for the settings file ends, and po/deep/er lies
  // three folders below it, so a run from there has to climb to find .vettra-qa.toml.
  void SetUp() override {
    fs::create_directories(Root() / ".git");
    fs::create_directories(Root() / "po/deep/er");
    // Several tests rely on this exact text. The source takes columns 1 to 17, the tab 18,
    // Отворете 19 to 26 and the space 27, so файлла is reported at 1:28. Columns count characters:
    // each Cyrillic letter is two bytes in UTF-8, and a byte count would give 36.
    WriteFileBytes(Root() / "po/bg.tsv", "Open the file now\tОтворете файлла сега, МРЪН\n");
    // Holds just one of the two misspellings, so a run that loads this list still has МРЪН to
    // report unless something else covers it.
    WriteFileBytes(Root() / "words.txt", "файлла\n");
  }
  // The repository is a child of the temporary folder, not the folder itself, which leaves room
  // for a settings file above its top.
  fs::path Root() const { return dir_.Path() / "repo"; }
  fs::path Sub() const { return Root() / "po/deep/er"; }
  void Config(const std::string& text) { WriteFileBytes(Root() / ".vettra-qa.toml", text); }

  // Relative arguments in args are resolved against cwd, which is why the tests climb out of Sub()
  // with "../../../". In the exit statuses checked below, 0 means no finding remains, 1 means
  // misspellings were reported and 2 means an error.
  TRun Run(const std::vector<std::string>& args, const fs::path& cwd) {
    return vettra::testing::RunChild(BinDir() / "vettra-qa", args,
                                     {"VETTRA_QA_REVIEW", "DISPLAY", "WAYLAND_DISPLAY"}, {}, cwd);
  }

  // Needs a run that printed JSON: parse throws on a table or on the empty output of a failed run,
  // and the test then fails there. Words keep the order of the report, and a repeated word is
  // listed again.
  static std::vector<std::string> Words(const TRun& run) {
    std::vector<std::string> words;
    const nlohmann::json report = nlohmann::json::parse(run.Out);
    for (const auto& result : report["results"]) words.push_back(result["word"]);
    return words;
  }

  // Stands in for the user's own folders: the saved-state test puts a settings.json and addendums
  // under its Root().
  vettra::testing::ScopedUserDirs userDirs_;
  TempDir dir_;
};

// One settings file serves the whole test: first it is used alone, then with one flag or argument
// at a time over it, then moved above the repository, and last named with --config.
TEST_F(ProjectSettings, FoundFromASubfolderWithFlagsOverIt) {
  Config(
      "# the project's settings\n"
      "format = \"json\"\n"
      "paths = [\"po/bg.tsv\"]\n"
      "exclude = \"uppercase\"\n"
      "suggest = false\n");
  TRun run = Run({"--batch"}, Sub());
  ASSERT_EQ(run.Exit, 1) << run.Err;
  // МРЪН is missing because of exclude = "uppercase"; without that line both words would be here.
  EXPECT_EQ(Words(run), std::vector<std::string>{"файлла"});
  const nlohmann::json report = nlohmann::json::parse(run.Out);
  EXPECT_FALSE(report["results"][0].contains("suggestions"));
  // Run from po/deep/er, a path taken relative to the working folder would be
  // po/deep/er/po/bg.tsv, which does not exist.
  EXPECT_EQ(report["files"][0], (Root() / "po/bg.tsv").string()) << "relative to the file";

  struct Row {
    const char* name;
    std::vector<std::string> args;
    int exit;
    std::string expected;  // in the output
  };
  const std::string file = (Root() / "po/bg.tsv").string();
  // A flag replaces its own setting and leaves the others in force. In the --words row, words.txt
  // covers файлла, the file's exclude still hides МРЪН and its format still gives JSON, hence
  // status 0 and empty results. With --no-config nothing is hidden and the default table counts
  // both words.
  const Row rows[] = {
      {"--format over format", {"--format", "gnu"}, 1, ":1:28: misspelling файлла"},
      {"--csv over format", {"--csv"}, 1, "word,file,line"},
      {"--include over exclude", {"--include", "uppercase"}, 1, "\"МРЪН\""},
      {"--suggest over suggest = false", {"--suggest"}, 1, "\"suggestions\""},
      {"a named file over paths", {"--words", "../../../words.txt", file}, 0, "\"results\": []"},
      {"--no-config", {"--no-config", file}, 1, "2 misspellings (2 words)"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"--batch"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    TRun over = Run(args, Sub());
    EXPECT_EQ(over.Exit, row.exit) << row.name << ": " << over.Err;
    EXPECT_NE(over.Out.find(row.expected), std::string::npos) << row.name << ": " << over.Out;
  }

  // The search stops at the repository's top: a file above it belongs to someone else.
  fs::rename(Root() / ".vettra-qa.toml", dir_.Path() / ".vettra-qa.toml");
  // The file to check has to be named here, since the paths setting is out of reach along with the
  // rest. Both misspellings are back, in the default format.
  TRun outside = Run({"--batch", file}, Sub());
  EXPECT_EQ(outside.Exit, 1) << outside.Err;
  EXPECT_NE(outside.Out.find("Word "), std::string::npos) << "the table, not JSON: " << outside.Out;
  // --config names one anywhere; its paths are relative to it.
  TRun named = Run({"--batch", "--config", (dir_.Path() / ".vettra-qa.toml").string()}, Sub());
  // The setting po/bg.tsv now resolves to a po folder beside repo, where nothing exists, so the
  // run ends as an error and not as a check of zero files.
  EXPECT_EQ(named.Exit, 2) << "repo/po/bg.tsv is not beside it: " << named.Out;
  EXPECT_NE(named.Err.find("po/bg.tsv"), std::string::npos) << named.Err;
}

// Two sources of known words are told apart here: words.txt from the project covers файлла, and
// the user's addendum covers МРЪН. Whichever word is reported shows which source was left out.
TEST_F(ProjectSettings, WordListsAndSavedStateComeFromTheFile) {
  // The user's own addendum holds the upper-case word.
  const fs::path addendums = userDirs_.Root() / "addendums";
  fs::create_directories(addendums);
  fs::create_directories(userDirs_.Root() / "config/vettra");
  // In a raw string the doubled backslashes reach the file as they are and are JSON escapes, so
  // the key read back has single ones.
  WriteFileBytes(
      userDirs_.Root() / "config/vettra/settings.json",
      R"({"Software\\Norlith\\Vettra\\Speller": {"AddendumsDir": ")" + addendums.string() + "\"}}");
  // The .cfg is UTF-16LE and lists an addendum called Mine; its words stand in the file with Mine
  // in its name, which is written as plain bytes.
  WriteFileBytes(addendums / "VettraQASpellerH_bg_BG.addendums.cfg",
                 vettra::platform::EncodeUtf16Le(u"1Mine\r\n"));
  WriteFileBytes(addendums / "VettraQASpellerH_bg_BG.Mine.txt", "МРЪН\n");

  Config("word-lists = [\"words.txt\"]\nformat = \"json\"\npaths = [\"po/bg.tsv\"]\n");
  // Status 0 needs both sources at once: drop either and one of the two misspellings is reported.
  TRun withState = Run({"--batch"}, Sub());
  EXPECT_EQ(withState.Exit, 0) << withState.Err << withState.Out;
  // The flag drops the addendum but not the project's word-lists, so МРЪН comes back while файлла
  // stays known.
  TRun without = Run({"--batch", "--no-saved-state"}, Sub());
  EXPECT_EQ(without.Exit, 1) << without.Err;
  EXPECT_EQ(Words(without), std::vector<std::string>{"МРЪН"});

  Config(
      "word-lists = [\"words.txt\"]\nformat = \"json\"\npaths = [\"po/bg.tsv\"]\n"
      "saved-state = false\n");
  // The setting has the same effect as the flag, and --saved-state on the command line turns the
  // addendum on again, back to status 0.
  EXPECT_EQ(Words(Run({"--batch"}, Sub())), std::vector<std::string>{"МРЪН"});
  EXPECT_EQ(Run({"--batch", "--saved-state"}, Sub()).Exit, 0);

  Config("word-lists = [\"none.txt\"]\npaths = [\"po/bg.tsv\"]\n");
  // A list that cannot be read ends the run with an error instead of being passed over, and the
  // message names the setting it came from.
  TRun missing = Run({"--batch"}, Sub());
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_NE(missing.Err.find("none.txt: cannot read the word list (word-lists, "),
            std::string::npos)
      << missing.Err;
}

// A project word list knows Bulgarian forms: a lower-case word in every case, word/model in
// every form of the model word, a word with a capital only as written. Addendums stay exact.
TEST_F(ProjectSettings, WordListEntriesTakeTheirForms) {
  // Replaces the list from SetUp. The entry фърмуер/софтуер gives the first word the forms of the
  // second, so фърмуерът is known because софтуерът is; XQZ/QWV has capitals, so its slash is part
  // of the word.
  WriteFileBytes(Root() / "words.txt",
                 "# the project's words\nтаймер\nфърмуер/софтуер\nВектра\nXQZ/QWV\n");
  struct Row {
    const char* name;
    std::string target;
    std::vector<std::string> reported;
  };
  const Row rows[] = {
      {"lower case in every case", "Таймер, ТАЙМЕР и таймер", {}},
      {"but no other form", "таймерът и таймери", {"таймерът", "таймери"}},
      {"word/model in the model's forms", "Фърмуерът, фърмуера, Фърмуери, ФЪРМУЕР и фърмуер", {}},
      {"not beyond them", "фърмуерщина", {"фърмуерщина"}},
      {"the model itself stays a word", "софтуерът", {}},
      {"a capital stays as written", "Вектра", {}},
      {"in no other case", "ВЕКТРА", {"ВЕКТРА"}},
      {"lower case either", "вектра", {"вектра"}},
      {"a slash with a capital is one entry", "XQZ/QWV и XQZ", {"XQZ"}},
  };
  // word-lists is a plain string here and an array in the test before; both forms are accepted.
  Config("word-lists = \"words.txt\"\nformat = \"json\"\nsuggest = false\n");
  for (const Row& row : rows) {
    WriteFileBytes(Root() / "po/bg.tsv", "Text\t" + row.target + "\n");
    // Every word is checked, none of them taken from the technical terms.
    TRun run = Run(
        {"--batch", "--include", "uppercase,in-source,terms,latin-unlike-source", "../../bg.tsv"},
        Sub());
    // Rows that expect no words end with 0 and the others with 1. An error has to stop the test
    // here, because Words could not parse its output.
    ASSERT_LE(run.Exit, 1) << row.name << ": " << run.Err;
    std::vector<std::string> reported = Words(run);
    // Reported under their keys: lower case unless the word has no lower-case letter.
    std::vector<std::string> expected;
    // The text is converted to UTF-16 first because the letter test takes one char16_t, while a
    // Cyrillic letter is two bytes in UTF-8. ВЕКТРА and XQZ have no lower-case letter and stay as
    // they are; a row listing Вектра would have to expect вектра.
    for (const std::string& word : row.reported) {
      const std::u16string text = vettra::platform::Utf8ToUtf16(word);
      const bool hasLower = std::any_of(
          text.begin(), text.end(), [](char16_t c) { return vettra::platform::IsLowerLetter(c); });
      expected.push_back(
          hasLower ? vettra::platform::Utf16ToUtf8(vettra::platform::ToLowerInvariant(text))
                   : word);
    }
    // The order is compared too: таймерът is expected before таймери, as they stand in the text.
    EXPECT_EQ(reported, expected) << row.name;
  }
}

// A folder in paths stands for its files; skip-fuzzy leaves the fuzzy PO entries out.
TEST_F(ProjectSettings, FoldersAndFuzzyEntriesFromTheFile) {
  WriteFileBytes(Root() / "po/bg.po",
                 "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "#, fuzzy\nmsgid \"Open\"\nmsgstr \"Отворетте\"\n\n"
                 "msgid \"Close\"\nmsgstr \"Затворетте\"\n");
  Config("paths = \"po\"\nskip-fuzzy = true\nformat = \"gnu\"\nsuggest = false\n");
  TRun run = Run({"--batch"}, Sub());
  EXPECT_EQ(run.Exit, 1) << run.Err;
  const std::string po = (Root() / "po/bg.po").string();
  const std::string tsv = (Root() / "po/bg.tsv").string();
  const std::string fuzzy = po + ":7:9: misspelling ", kept = po + ":10:9: misspelling ";
  EXPECT_EQ(run.Out.find(fuzzy), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find(kept), std::string::npos) << run.Out;
  // The TSV from SetUp is in the same folder, and finding it too shows that the folder was
  // expanded to more than one file.
  EXPECT_NE(run.Out.find(tsv + ":1:28: misspelling "), std::string::npos) << run.Out;
  // With the setting overridden both entries appear, which proves that the fuzzy one was left out
  // by skip-fuzzy and not because its word is known.
  TRun all = Run({"--batch", "--no-skip-fuzzy"}, Sub());
  EXPECT_NE(all.Out.find(fuzzy), std::string::npos) << all.Out;
  EXPECT_NE(all.Out.find(kept), std::string::npos) << all.Out;
}

// An unknown key or a bad value stops the run before anything is checked, naming the place.
TEST_F(ProjectSettings, ABadFileIsAnErrorNamingFileLineAndKey) {
  struct Row {
    const char* name;
    std::string text;
    std::string message;  // after "FILE:"
  };
  // The number that opens each message is the line in the settings file, blank lines included:
  // colour follows one line and an empty one, so it is on 3. The last row checks the position
  // alone, leaving the wording of the syntax error free.
  const Row rows[] = {
      {"unknown key", "format = \"json\"\n\ncolour = true\n", "3: colour: unknown key"},
      {"a table", "[checks]\nsort = \"file\"\n", "1: checks: unknown key"},
      {"bad format", "format = \"xml\"\n", "1: format: expected one of table, json"},
      {"bad sort", "sort = 3\n", "1: sort: expected one of file, word"},
      {"a string for a flag", "suggest = \"no\"\n", "1: suggest: expected true or false"},
      {"unknown exclusion", "\ninclude = [\"numbers\", \"colours\"]\n",
       "2: include: unknown exclusion colours"},
      {"a number in a list", "word-lists = [\"a.txt\", 4]\n",
       "1: word-lists: expected a string or an array of strings"},
      {"not TOML", "format = \n", "1: "},
  };
  for (const Row& row : rows) {
    Config(row.text);
    // Printing the settings must refuse a bad file just as checking does, with status 2 and
    // nothing on standard output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--batch", "../bg.tsv"}, {"--print-config"}}) {
      TRun run = Run(args, Sub());
      EXPECT_EQ(run.Exit, 2) << row.name;
      EXPECT_EQ(run.Out, "") << row.name;
      const std::string expected = (Root() / ".vettra-qa.toml").string() + ":" + row.message;
      EXPECT_NE(run.Err.find(expected), std::string::npos) << row.name << ": " << run.Err;
    }
  }
  TRun missing = Run({"--batch", "--config", "nowhere.toml", "../bg.tsv"}, Sub());
  EXPECT_EQ(missing.Exit, 2);
  EXPECT_NE(missing.Err.find("nowhere.toml"), std::string::npos) << missing.Err;
  EXPECT_EQ(Run({"--config", "a.toml", "--no-config", "../bg.tsv"}, Sub()).Exit, 2);
}

TEST_F(ProjectSettings, PrintConfigSaysWhereEachSettingCameFrom) {
  Config("sort = \"word\"\nexclude = [\"numbers\"]\npaths = \"po\"\n");
  // Each flag meets a different case: --sort overrides a value from the file, while --no-suggest
  // overrides a default that the file does not mention.
  TRun run = Run({"--print-config", "--sort", "file", "--no-suggest"}, Sub());
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const std::string file = (Root() / ".vettra-qa.toml").string();
  EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "# configuration file: " + file);
  // Each setting's line: its value, then its origin.
  const auto lineOf = [&](const std::string& key) {
    // The leading newline ties the key to the start of a line, so a longer key ending in the same
    // letters cannot match.
    const size_t at = run.Out.find("\n" + key + " = ");
    if (at == std::string::npos) return std::string();
    // Skips the newline that was matched and stops before the next one: with at = 10 and the next
    // newline at 30, it takes the 19 characters from 11 to 29.
    return run.Out.substr(at + 1, run.Out.find('\n', at + 1) - at - 1);
  };
  // File origins carry the line of the setting, 2 for exclude and 3 for paths. The value of paths
  // is shown as it was resolved: the string "po" has become an array with an absolute path.
  const std::pair<std::string, std::string> expected[] = {
      {"sort", "\"file\"  # command line (--sort)"},
      {"suggest", "false  # command line (--no-suggest)"},
      {"exclude", "[\"numbers\"]  # " + file + ":2"},
      {"paths", "[\"" + (Root() / "po").string() + "\"]  # " + file + ":3"},
      {"format", "\"table\"  # default"},
      {"saved-state", "true  # default"},
  };
  for (const auto& [key, text] : expected) {
    std::string line = lineOf(key);
    // The origins stand in a column.
    line.erase(
        std::unique(line.begin(), line.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        line.end());
    std::string want = key + " = " + text;
    want.replace(want.find("  #"), 3, " #");
    EXPECT_EQ(line, want) << run.Out;
  }
  TRun none = Run({"--print-config", "--no-config"}, Sub());
  EXPECT_NE(none.Out.find("# no configuration file\n"), std::string::npos) << none.Out;
}

TEST_F(ProjectSettings, ExitZeroReportsAndStillFailsOnErrors) {
  const std::string file = (Root() / "po/bg.tsv").string();
  TRun found = Run({"--batch", "--exit-zero", file}, Sub());
  EXPECT_EQ(found.Exit, 0) << found.Err;
  EXPECT_NE(found.Out.find("файлла"), std::string::npos) << found.Out;
  // The same file without the flag gives 1, so the 0 above comes from --exit-zero and not from a
  // check that found nothing.
  EXPECT_EQ(Run({"--batch", file}, Sub()).Exit, 1);
  TRun failed = Run({"--batch", "--exit-zero", file, (Root() / "none.po").string()}, Sub());
  EXPECT_EQ(failed.Exit, 2) << "an unreadable file is still an error";
  EXPECT_NE(failed.Out.find("файлла"), std::string::npos) << "the readable one is reported";
}

}  // namespace

namespace {

// The entry with an empty msgid is the PO header and declares the charset. The blank line at the
// end lets a test append its entries directly.
const char kPoHeader[] =
    "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// The words of the report with their ids: "id:word".
std::vector<std::string> Found(const TRun& run) {
  std::vector<std::string> found;
  const nlohmann::json report = nlohmann::json::parse(run.Out);
  for (const auto& result : report["results"])
    found.push_back(result["id"].get<std::string>() + ":" + result["word"].get<std::string>());
  return found;
}

TEST_F(ProjectSettings, EntriesSuppressWordsInTheFileAndTheSummaryCountsThem) {
  struct Row {
    const char* name;
    const char* file;
    std::string text;
  };
  // Each file: entry 1 ignores one of its two misspellings (in another case), entry 2 is
  // skipped, entry 3 says nothing of its misspelling, entry 4 names a word it does not hold.
  const Row rows[] = {
      {"PO translator comments", "bg.po",
       std::string(kPoHeader) +
           "# vettra-qa: ignore Фийла\nmsgid \"one\"\nmsgstr \"Едно фийла и грешкаа\"\n\n"
           "# A note for the translators.\n# vettra-qa: skip\nmsgid \"two\"\nmsgstr \"Двее\"\n\n"
           "#. vettra-qa: skip\nmsgid \"three\"\nmsgstr \"Трии\"\n\n"
           "# vettra-qa: ignore друго\nmsgid \"four\"\nmsgstr \"Четирии\"\n"},
      {"XLIFF 1.2 notes", "bg.xlf",
       "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"><file source-language=\"en\" "
       "target-language=\"bg\" datatype=\"plaintext\" original=\"x\"><body>\n"
       "<trans-unit id=\"one\"><source>One</source><target>Едно фийла и грешкаа</target>"
       "<note>vettra-qa: ignore ФИЙЛА</note></trans-unit>\n"
       "<trans-unit id=\"two\"><note>Keep it short.</note><note>vettra-qa: skip</note>"
       "<source>Two</source><target>Двее</target></trans-unit>\n"
       "<trans-unit id=\"three\"><source>vettra-qa: skip</source><target>Трии</target>"
       "</trans-unit>\n"
       "<trans-unit id=\"four\"><source>Four</source><target>Четирии</target>"
       "<note>vettra-qa: ignore друго</note></trans-unit>\n</body></file></xliff>\n"},
      {"XLIFF 2.0 notes", "bg.xlf",
       "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" "
       "version=\"2.0\" srcLang=\"en\" trgLang=\"bg\"><file id=\"f\">\n"
       "<unit id=\"one\"><notes><note>vettra-qa: ignore фийла</note></notes><segment>"
       "<source>One</source><target>Едно фийла и грешкаа</target></segment></unit>\n"
       "<unit id=\"two\"><notes><note>vettra-qa: skip</note></notes><segment id=\"a\">"
       "<source>Two</source><target>Двее</target></segment><segment id=\"b\"><source>2"
       "</source><target>Двеее</target></segment></unit>\n"
       "<unit id=\"three\"><segment><source>vettra-qa: skip</source><target>Трии</target>"
       "</segment></unit>\n"
       "<unit id=\"four\"><notes><note>vettra-qa: ignore друго</note></notes><segment>"
       "<source>Four</source><target>Четирии</target></segment></unit>\n</file></xliff>\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both XLIFF rows use bg.xlf, so the second replaces the first.
    WriteFileBytes(Root() / row.file, row.text);
    TRun run =
        Run({"--batch", "--no-suggest", "--json", "../../../" + std::string(row.file)}, Sub());
    EXPECT_EQ(run.Exit, 1) << run.Err;
    EXPECT_EQ(Found(run), (std::vector<std::string>{"one:грешкаа", "three:Трии", "four:Четирии"}));
    // Tied to the row's name, so renaming that row changes the count expected. Its skipped unit
    // has two segments, each with a misspelling: with the ignored фийла that makes 3, against 2 in
    // the other formats.
    const bool twoSegments = std::string(row.name) == "XLIFF 2.0 notes";
    EXPECT_EQ(nlohmann::json::parse(run.Out)["suppressed"], twoSegments ? 3 : 2)
        << "one ignored word, every finding of the skipped entry";
    TRun table = Run({"--batch", "--no-suggest", "../../../" + std::string(row.file)}, Sub());
    EXPECT_NE(table.Out.find(twoSegments ? "; 3 suppressed in the files.\n"
                                         : "; 2 suppressed in the files.\n"),
              std::string::npos)
        << table.Out;
  }
}

// A project adopts the check with the findings it has: a baseline leaves them out, matched by
// entry and word, so that entries moving down the file keep theirs, and says what it left out
// and what is gone.
TEST_F(ProjectSettings, ABaselineLeavesOutTheFindingsItHoldsWhereverTheyMove) {
  // Builds the same three entries after whatever is put before them, so a test can move them down
  // without changing them. The second has a context, which becomes part of its id.
  const auto po = [](const std::string& before) {
    return std::string(kPoHeader) + before +
           "msgid \"one\"\nmsgstr \"Едно грешкаа и грешкаа\"\n\n"
           "msgctxt \"menu\"\nmsgid \"two\"\nmsgstr \"Двее\"\n\n"
           "msgid \"three\"\nmsgstr \"Трии\"\n";
  };
  WriteFileBytes(Root() / "po/bg.po", po(""));
  WriteFileBytes(Root() / "po/bg.tsv", "a\tфайлла\n");
  const std::vector<std::string> files = {"../../bg.po", "../../bg.tsv"};
  const auto run = [&](std::vector<std::string> args) {
    // The common flags go in front and the files at the end, so an option passed in args stays
    // next to its value.
    args.insert(args.begin(), {"--batch", "--no-suggest", "--json"});
    args.insert(args.end(), files.begin(), files.end());
    return Run(args, Sub());
  };
  TRun written = run({"--write-baseline", "../../../baseline.json"});
  // Writing the baseline hides nothing in that same run: all five findings are still reported and
  // the status is 1.
  EXPECT_EQ(written.Exit, 1) << written.Err;
  EXPECT_EQ(Found(written).size(), 5u);
  const nlohmann::json baseline =
      nlohmann::json::parse(vettra::testing::ReadFileBytes(Root() / "baseline.json"));
  // Five findings make four records because грешкаа occurs twice in entry one and is stored once
  // with a count of 2. Entry one is at index 1, after the entry with the context "menu".
  ASSERT_EQ(baseline["findings"].size(), 4u) << baseline;
  EXPECT_EQ(
      baseline["findings"][1],
      nlohmann::json({{"file", "po/bg.po"}, {"entry", "one"}, {"word", "грешкаа"}, {"count", 2}}))
      << "files relative to the baseline, in the order of file, entry and word";

  TRun same = run({"--baseline", "../../../baseline.json"});
  EXPECT_EQ(same.Exit, 0) << same.Err << same.Out;
  EXPECT_EQ(Found(same), std::vector<std::string>{});
  // Counts occurrences and not records, so the repeated word adds 2 and the total is 5, not 4.
  EXPECT_EQ(nlohmann::json::parse(same.Out)["baseline_left_out"], 5);

  // A new entry above moves every old one down (its word first in key order, so the first result
  // kept stays where it stands); one old finding is fixed, one is new in an old entry, and one
  // entry's context changes (a different entry to the baseline).
  std::string edited = po("msgid \"zero\"\nmsgstr \"Абвв\"\n\n");
  // Each pair changes only the first match in the text, so its search text must first occur in the
  // entry it is meant for.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"Трии", "Три"},
                                 {"и грешкаа\"", "и грешкаа и трии\""},
                                 {"\"menu\"", "\"tool\""}})
    edited.replace(edited.find(from), from.size(), to);
  WriteFileBytes(Root() / "po/bg.po", edited);
  TRun later = run({"--baseline", "../../../baseline.json"});
  EXPECT_EQ(later.Exit, 1) << later.Err;
  // трии is reported although the baseline held that word, because it was held for entry three and
  // not for entry one. Of six findings, these three are new and three are left out.
  EXPECT_EQ(Found(later), (std::vector<std::string>{"zero:Абвв", "one:трии", "tool | two:Двее"}));
  const nlohmann::json report = nlohmann::json::parse(later.Out);
  EXPECT_EQ(report["baseline_left_out"], 3) << "грешкаа twice, файлла";
  EXPECT_EQ(report["baseline_gone"], 2) << "трии of three, and двее under its old context";
  // Calls Run directly because the lambda adds --json, and the summary line belongs to the table.
  TRun table =
      Run({"--batch", "--no-suggest", "--baseline", "../../../baseline.json", files[0], files[1]},
          Sub());
  EXPECT_NE(table.Out.find("; 3 baseline findings left out, 2 gone.\n"), std::string::npos)
      << table.Out;
  EXPECT_EQ(run({"--baseline", "../../../baseline.json", "--exit-zero"}).Exit, 0);

  // Valid JSON with an empty findings list is still refused, so a file of another kind is not
  // mistaken for a baseline that holds nothing.
  WriteFileBytes(Root() / "bad.json", "{\"findings\": []}");
  TRun bad = run({"--baseline", "../../../bad.json"});
  EXPECT_EQ(bad.Exit, 2);
  EXPECT_NE(bad.Err.find("bad.json: not a vettra-qa baseline"), std::string::npos) << bad.Err;
  TRun none = run({"--baseline", "../../../none.json"});
  EXPECT_EQ(none.Exit, 2);
  EXPECT_NE(none.Err.find("none.json: cannot read the baseline: No such file or directory"),
            std::string::npos)
      << none.Err;
  // Three folders up from Sub() is the repository itself, a path that exists but is a folder; its
  // message must differ from the one for a missing file.
  TRun folder = run({"--baseline", "../../.."});
  EXPECT_EQ(folder.Exit, 2);
  EXPECT_NE(folder.Err.find(": cannot read the baseline: Is a directory"), std::string::npos)
      << folder.Err;
}

}  // namespace
