#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/display_text.h"
#include "host/report.h"
#include "host/word_advice.h"
#include "platform/text.h"

namespace vettra::host {
namespace {

TSegment Target(const std::string& source, const std::string& target) {
  TSegment s;
  AppendText(s.Source, source);
  AppendText(s.Target, target);
  return s;
}

std::u16string U(const std::string& utf8) {
  return platform::Utf8ToUtf16(utf8);
}

struct TFindCase {
  const char* Name;
  const char* Source;
  const char* Target;
  const char* Word;
  size_t Occurrence;
  int ExpectedBegin;  // -1: not found
};

TEST(HostReport, FindWordMarksTheRightPlace) {
  const TFindCase cases[] = {
      {"simple", "", "Това е грешкка тук", "грешкка", 0, 7},
      {"key_is_lower_case", "", "Sofia и Грешкка", "грешкка", 0, 8},
      {"whole_word_before_part", "", "грешккабезинтервал и грешкка", "грешкка", 0, 21},
      {"second_occurrence", "", "абв, абв", "абв", 1, 5},
      {"part_of_word_when_no_whole_word", "", "предгрешкка", "грешкка", 0, 4},
      {"never_inside_protected_placeholder", "%sabc", "%sabc abc", "sabc", 0, -1},
      {"absent", "", "нищо", "грешкка", 0, -1},
      {"surrogate_pair_before", "", "\U0001F600 дума", "дума", 0, 3},
      {"capital_key_not_in_lower_case", "", "-a, --all; -A, --almost-all", "A", 0, 12},
      {"lower_key_not_in_capitals", "", "SOFIA, а после Sofia", "sofia", 0, 15},
      {"other_case_when_no_spelling_has_the_key", "", "-a", "A", 0, 1},
      // The plug-in's tokens never overlap: neither do the places of one word.
      {"places_follow_each_other", "", "аааааа", "аа", 2, 4},
      {"last_place_when_fewer_than_results", "", "абв и абв", "абв", 5, 6},
  };
  for (const auto& c : cases) {
    TSegment s = Target(c.Source, c.Target);
    TMark mark = FindWord(s, U(c.Word), c.Occurrence);
    if (c.ExpectedBegin < 0) {
      EXPECT_FALSE(mark.Found) << c.Name;
    } else {
      ASSERT_TRUE(mark.Found) << c.Name;
      EXPECT_EQ(mark.Begin, static_cast<uint32_t>(c.ExpectedBegin)) << c.Name;
      EXPECT_EQ(mark.Length, U(c.Word).size()) << c.Name;
    }
  }
}

TEST(HostReport, FindWordSkipsMarkupButCountsItsFileText) {
  TSegment s;
  AppendText(s.Target, "Натиснете ");
  AppendMarkup(s.Target, "<g id=\"запис\">", "<g>");
  AppendText(s.Target, "запис");
  AppendMarkup(s.Target, "</g>", "</g>");
  TMark mark = FindWord(s, u"запис", 0);
  ASSERT_TRUE(mark.Found);
  EXPECT_EQ(mark.Begin, 10u + 14u);  // after the opening tag as the file writes it
}

// All the results of a segment at once, words interleaved as the plug-in gives them: each word's
// n-th result gets its n-th place, whatever the other words of the segment are.
TEST(HostReport, MarkGivesEachResultOfASegmentItsPlace) {
  TSegment s = Target("%s", "Абв и абв, %s абв-где a A, абвгд");
  const std::vector<std::u16string_view> words = {u"абв", u"абв", u"A", u"абв",
                                                  u"где", u"абв", u"A", u"абв-где"};
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 3},  {6, 3},  {24, 1}, {14, 3},
                                                               {18, 3}, {14, 3}, {24, 1}, {14, 7}};
  const std::vector<TMark> marks = TWordFinder(s).Mark(words);
  ASSERT_EQ(marks.size(), expected.size());
  for (size_t i = 0; i < marks.size(); ++i) {
    EXPECT_TRUE(marks[i].Found) << i;
    EXPECT_EQ(std::make_pair(marks[i].Begin, marks[i].Length), expected[i]) << i;
  }
}

struct TReportFixture {
  std::vector<TSegment> Segments;
  TSegmentStore Store;
  TReportData Data;
  // The report data over the segments as they stand now.
  const TReportData& Report() {
    Store = TSegmentStore();
    for (const TSegment& s : Segments) Store.push_back(s);
    return Data;
  }
  TReportFixture() {
    Segments.push_back(Target("Open \"%s\"", "Отвори \"%s\", грешкка"));
    Segments.back().Id = "open";
    Segments.back().Line = 12;
    Segments.push_back(Target("Two", "грешкка и Грешкка\nнов ред"));
    Segments.back().Id = "two, \"quoted\"";
    Segments.back().Line = 20;
    Segments.back().FileIndex = 1;
    Data.Files = {"a.po", "b.po"};
    Data.Segments = &Store;
    Data.Results = {{u"грешкка", 0}, {u"грешкка", 1}, {u"грешкка", 1}, {u"x", kUnknownSegment}};
    Data.Skipped = 2;
  }
};

TEST(HostReport, TableShowsWordLocationAndMarkedFileText) {
  TReportFixture f;
  std::string table = FormatReport(TReportFormat::Table, f.Report());
  EXPECT_NE(table.find("a.po:12"), std::string::npos) << table;
  EXPECT_NE(table.find("Отвори \"%s\", ⟦грешкка⟧"), std::string::npos) << table;
  // Two results in one segment mark its two places in turn; the line break stays in one row.
  EXPECT_NE(table.find("⟦грешкка⟧ и Грешкка\\nнов ред"), std::string::npos) << table;
  EXPECT_NE(table.find("грешкка и ⟦Грешкка⟧\\nнов ред"), std::string::npos) << table;
  EXPECT_NE(table.find("(unknown segment)"), std::string::npos) << table;
  EXPECT_NE(table.find("4 misspellings (2 words) in 2 segments of 2 files; 2 without a target"),
            std::string::npos)
      << table;
}

TEST(HostReport, TableCutsLongTargetsAndIdsAroundTheWord) {
  TReportFixture f;
  std::string before, after;
  for (int i = 0; i < 20; ++i) before += "дума" + std::to_string(i) + " ";
  for (int i = 20; i < 40; ++i) after += " дума" + std::to_string(i);
  f.Segments[0] = Target("Long", before + "грешкка" + after);
  f.Segments[0].Id = std::string(40, 'x') + "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ";
  f.Data.Results = {{u"грешкка", 0}};
  const std::string table = FormatReport(TReportFormat::Table, f.Report());
  const std::string row = table.substr(
      table.find('\n') + 1, table.find('\n', table.find('\n') + 1) - table.find('\n') - 1);
  // The id shows its first 29 characters and an ellipsis.
  EXPECT_NE(row.find(std::string(29, 'x') + "\u2026"), std::string::npos) << row;
  // Both sides of the word are cut to whole characters, each behind an ellipsis.
  EXPECT_NE(row.find("\u2026"), row.rfind("\u2026")) << row;
  EXPECT_NE(row.find("ума17 дума18 дума19 ⟦грешкка⟧ дума20 дума21 дума22"), std::string::npos)
      << row;
  const std::string context = row.substr(row.find("\u2026", row.find("\u2026") + 3));
  EXPECT_EQ(context.substr(context.size() - 3), "\u2026") << row;
  EXPECT_EQ(platform::Utf8ToUtf16(context).size(), 70u) << row;
}

TEST(HostReport, TableOfACleanRunIsTheSummaryOnly) {
  TReportFixture f;
  f.Data.Results.clear();
  f.Data.Skipped = 0;
  EXPECT_EQ(FormatReport(TReportFormat::Table, f.Report()),
            "No misspellings in 2 segments of 2 files.\n");
}

TEST(HostReport, JsonCarriesEveryField) {
  TReportFixture f;
  auto j = nlohmann::json::parse(FormatReport(TReportFormat::Json, f.Report()));
  EXPECT_EQ(j["format"], 2);
  EXPECT_EQ(j["segments_checked"], 2);
  EXPECT_EQ(j["misspellings"], 4);
  EXPECT_EQ(j["skipped"], 2);
  ASSERT_EQ(j["results"].size(), 4u);
  const auto& first = j["results"][0];
  EXPECT_EQ(first["word"], "грешкка");
  EXPECT_EQ(first["file"], "a.po");
  EXPECT_EQ(first["line"], 12);
  EXPECT_EQ(first["id"], "open");
  // A short target is its own context.
  EXPECT_EQ(first["context"], "Отвори \"%s\", грешкка");
  EXPECT_EQ(first["offset"], 13);
  EXPECT_EQ(first["context_offset"], 13);
  EXPECT_EQ(first["length"], 7);
  EXPECT_EQ(j["results"][2]["offset"], 10);
  EXPECT_TRUE(j["results"][3]["file"].is_null());
  // Each segment's texts stand once, referred to by its results.
  ASSERT_EQ(j["segments"].size(), 2u);
  EXPECT_EQ(first["segment"], 0);
  EXPECT_EQ(j["results"][1]["segment"], 1);
  EXPECT_EQ(j["results"][2]["segment"], 1);
  EXPECT_EQ(j["segments"][0]["target"], "Отвори \"%s\", грешкка");
  EXPECT_EQ(j["segments"][0]["source"], "Open \"%s\"");
  EXPECT_EQ(j["segments"][1]["file"], "b.po");
  EXPECT_EQ(j["segments"][1]["id"], "two, \"quoted\"");
  EXPECT_EQ(j["segments"][1]["target"], "грешкка и Грешкка\nнов ред");
}

// However many results one long segment has, each carries a bounded context and the segment's
// texts stand once: the report grows with the number of results, not with their product with
// the segment's length.
TEST(HostReport, JsonAndCsvStayBoundedForManyResultsInALongSegment) {
  TReportFixture f;
  std::string target;
  constexpr size_t kCount = 1000;
  for (size_t i = 0; i < kCount; ++i) target += "дума грешкка ";
  f.Segments = {Target("source", target)};
  f.Data.Files = {"a.tsv"};
  f.Data.Results.assign(kCount, TQAResult{u"грешкка", 0});
  const auto j = nlohmann::json::parse(FormatReport(TReportFormat::Json, f.Report()));
  ASSERT_EQ(j["results"].size(), kCount);
  ASSERT_EQ(j["segments"].size(), 1u);
  const std::u16string whole = U(j["segments"][0]["target"].get<std::string>());
  EXPECT_EQ(whole, U(target));
  for (const auto& r : j["results"]) {
    const std::u16string context = U(r["context"].get<std::string>());
    EXPECT_LE(context.size(), 2 * 120 + 7u);
    EXPECT_EQ(context.substr(r["context_offset"].get<size_t>(), 7), u"грешкка");
    EXPECT_EQ(whole.substr(r["offset"].get<size_t>(), 7), u"грешкка");
  }
  EXPECT_EQ(j["results"][kCount - 1]["offset"], 13 * kCount - 8);
  const std::string json = FormatReport(TReportFormat::Json, f.Report());
  const std::string csv = FormatReport(TReportFormat::Csv, f.Report());
  EXPECT_LT(json.size(), target.size() + kCount * 1000) << "the target is not repeated";
  EXPECT_LT(csv.size(), kCount * 1000) << "the target is not repeated";
}

struct TShownCase {
  const char* Name;
  std::string Text;
  std::string Shown;
};

TEST(HostReport, TerminalTextEscapesWhatWouldActOnTheTerminal) {
  const TShownCase cases[] = {
      {"plain", "Здравей, свят", "Здравей, свят"},
      {"line_breaks_and_tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"escape_sequence", "\x1B[31mred", "\\u001B[31mred"},
      {"nul_and_bell", std::string("a\0b\a", 4), "a\\u0000b\\u0007"},
      {"delete", "a\x7F", "a\\u007F"},
      {"c1_controls", "\u0085\u009B31m", "\\u0085\\u009B31m"},
      {"bidi_overrides_and_isolates", "\u202Eabc\u202C \u2066x\u2069 \u200F\u061C",
       "\\u202Eabc\\u202C \\u2066x\\u2069 \\u200F\\u061C"},
      {"line_separators", "a\u2028b\u2029", "a\\u2028b\\u2029"},
      {"ill_formed_bytes",
       "a\xFF\xC0"
       "b",
       "a\uFFFD\uFFFDb"},
      {"no_break_space_and_soft_hyphen_stay", "a\u00A0b\u00ADc", "a\u00A0b\u00ADc"},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalText(c.Text), c.Shown) << c.Name;
}

TEST(HostReport, Utf8CharactersCountsCharactersNotBytes) {
  EXPECT_EQ(Utf8Characters(""), 0u);
  EXPECT_EQ(Utf8Characters("abc"), 3u);
  EXPECT_EQ(Utf8Characters("свят 😀"), 6u);
  EXPECT_EQ(Utf8Characters("\u27E6x\u27E7"), 3u);
}

// Whatever the files hold, the table has no control character but its line ends, and every
// format is well-formed UTF-8 throughout.
TEST(HostReport, EveryFormatWritesWellFormedTextAndTheTableNoControls) {
  TReportFixture f;
  f.Segments[0].Target.Text = "\x1B[2J\u202Eгрешкка\x7F \xFF\xFE\u009B";
  f.Segments[0].Source.Text = "\xC3(";
  f.Segments[0].Id = "id\x1B]0;title\x07\xFF";
  f.Data.Files = {"a\x1B[31m\n\xFF.po", "b.po"};
  for (TReportFormat format : {TReportFormat::Table, TReportFormat::Json, TReportFormat::Csv}) {
    const std::string out = FormatReport(format, f.Report());
    EXPECT_TRUE(platform::IsWellFormedUtf8(out)) << static_cast<int>(format) << ": " << out;
    if (format != TReportFormat::Table) continue;
    const std::u16string text = U(out);
    for (char16_t c : text) {
      const bool control =
          (c < 0x20 && c != u'\n') || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E);
      EXPECT_FALSE(control) << "U+" << std::hex << static_cast<int>(c) << " in " << out;
    }
    EXPECT_NE(out.find("a\\u001B[31m\\n\uFFFD.po:12"), std::string::npos) << out;
    EXPECT_NE(out.find("\\u001B[2J\\u202E⟦грешкка⟧\\u007F \uFFFD\uFFFD\\u009B"), std::string::npos)
        << out;
  }
  // The offset counts the mended text: ill-formed bytes are one unit each, as in the JSON text.
  auto j = nlohmann::json::parse(FormatReport(TReportFormat::Json, f.Report()));
  const auto& result = j["results"][0];
  const std::u16string target =
      U(j["segments"][result["segment"].get<size_t>()]["target"].get<std::string>());
  EXPECT_EQ(target.substr(result["offset"].get<size_t>(), 7), u"грешкка");
  const std::u16string context = U(result["context"].get<std::string>());
  EXPECT_EQ(context.substr(result["context_offset"].get<size_t>(), 7), u"грешкка");
}

TEST(HostReport, JsonSurvivesBytesThatAreNoUtf8) {
  TReportFixture f;
  f.Segments[0].Target.Text = "bad \xFF byte грешкка";
  auto j = nlohmann::json::parse(FormatReport(TReportFormat::Json, f.Report()));
  EXPECT_EQ(j["results"].size(), 4u);
}

TEST(HostReport, CsvQuotesFieldsAsRfc4180) {
  TReportFixture f;
  std::string csv = FormatReport(TReportFormat::Csv, f.Report());
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "word,file,line,column,id,part,offset,length,context,suggestions,note,context_offset");
  EXPECT_NE(csv.find("\r\nгрешкка,a.po,12,,open,,13,7,\"Отвори \"\"%s\"\", грешкка\",,,13\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("грешкка,b.po,20,,\"two, \"\"quoted\"\"\",,0,7,\"грешкка и Грешкка\nнов "
                     "ред\",,,0\r\n"),
            std::string::npos)
      << csv;
}

// Suggestions and the note on Latin letters in a Cyrillic word, in every form of the report.
TEST(HostReport, SuggestionsAndMixedScriptNotesInEveryForm) {
  TReportFixture f;
  f.Segments[0] = Target("open", "Файлът е невалидн\x61 [x] [[y]]");
  f.Data.Results = {{u"невалиднa", 0}};
  TAdvice advice;
  advice[u"невалиднa"].Suggestions = {u"невалидна", u"невалидно"};
  NoteMixedScripts(u"невалиднa", advice[u"невалиднa"]);
  TReportData data = f.Report();
  data.Advice = &advice;
  data.Suggested = true;

  const std::string table = FormatReport(TReportFormat::Table, data);
  EXPECT_NE(table.find("Suggestions"), std::string::npos) << table;
  EXPECT_NE(table.find("Latin letters: a (9); невалидна, невалидно"), std::string::npos) << table;
  EXPECT_NE(table.find("е \u27E6невалиднa\u27E7 [x] [[y]]"), std::string::npos) << table;

  const auto j = nlohmann::json::parse(FormatReport(TReportFormat::Json, data));
  const auto& r = j["results"][0];
  EXPECT_EQ(r["suggestions"], nlohmann::json::array({"невалидна", "невалидно"}));
  EXPECT_EQ(r["note"], "Latin letters: a (9)");
  EXPECT_EQ(r["latin_letters"], nlohmann::json::array({9}));

  const std::string csv = FormatReport(TReportFormat::Csv, data);
  EXPECT_NE(csv.find(",невалидна; невалидно,Latin letters: a (9),9\r\n"), std::string::npos) << csv;

  const std::string gnu = FormatReport(TReportFormat::Gnu, data);
  EXPECT_EQ(gnu,
            "a.po: misspelling невалиднa (suggestions: невалидна, невалидно; Latin "
            "letters: a (9))\n");
  const auto sarif = nlohmann::json::parse(FormatReport(TReportFormat::Sarif, data));
  const auto& result = sarif["runs"][0]["results"][0];
  EXPECT_EQ(result["message"]["text"],
            "Misspelling: невалиднa (suggestions: невалидна, невалидно; Latin letters: a (9))");
  EXPECT_EQ(result["properties"]["suggestions"][0], "невалидна");

  data.Suggested = false;  // --no-suggest: the note stays, the suggestions go
  const auto without = nlohmann::json::parse(FormatReport(TReportFormat::Json, data));
  EXPECT_FALSE(without["results"][0].contains("suggestions"));
  EXPECT_EQ(without["results"][0]["note"], "Latin letters: a (9)");
}

TEST(HostReport, MixedScriptWordsAndTheirCyrillicSpelling) {
  struct Row {
    std::u16string word;
    std::string note;
    std::u16string cyrillic;
  };
  const Row rows[] = {
      {u"невалиднa", "Latin letters: a (9)", u"невалидна"},
      {u"EДИНИЦА", "Latin letters: E (1)", u"ЕДИНИЦА"},
      {u"sпреместете", "Latin letters: s (1)", u""},  // no Cyrillic twin for s
      {u"pOCT", "", u"рОСТ"},                         // no Cyrillic letter: no note
      {u"дума", "", u"дума"},
  };
  for (const Row& row : rows) {
    TWordAdvice advice;
    NoteMixedScripts(row.word, advice);
    EXPECT_EQ(MixedScriptNote(advice), row.note) << platform::Utf16ToUtf8(row.word);
    EXPECT_EQ(CyrillicSpelling(row.word), row.cyrillic) << platform::Utf16ToUtf8(row.word);
  }
}

// Each suggestion thread loads a dictionary of its own: no more of them than the words need to
// be done in about half the check's time, a few words each, and the processors.
TEST(HostReport, SuggestionThreadsFollowTheWordsTheCheckTimeAndTheCores) {
  struct Row {
    size_t words;
    double checkSeconds;
    size_t cores;
    size_t threads;
  };
  const Row rows[] = {
      {294, 1.6, 15, 15},                     // many words after a short check: every processor
      {294, 1.6, 4, 4},   {100, 3.0, 16, 4},  // 6 s of suggestions in 1.5 s
      {40, 10.0, 16, 1},                      // a long check has time for a few words on one thread
      {40, 0.5, 16, 10},                      // a short one: four words a thread
      {3, 0.1, 16, 1},                        // too few words to share
      {0, 1.0, 16, 1},    {294, 0.0, 0, 1},   // no processor count: still one thread
  };
  for (const Row& row : rows)
    EXPECT_EQ(SuggestionThreads(row.words, row.checkSeconds, row.cores), row.threads)
        << row.words << " words, " << row.checkSeconds << " s, " << row.cores << " cores";
}

}  // namespace
}  // namespace vettra::host
