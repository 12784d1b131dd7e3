// The host's own work on inputs that make it repeat itself: a report whose one segment holds the
// same misspelling many times (with and without placeholders between), a segment of many
// different misspellings, a PO entry with many plural forms, and a TMX file of many languages; the
// columns and the size of each report form for one long TSV segment, PO files of many duplicate
// definitions, addendum lists of many names and TMX language tags of many parts. The time of each
// should grow with its size, not with its square: the cases of two sizes four times apart show
// it. Run with --benchmark_repetitions=3 --benchmark_report_aggregates_only=true for medians.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/addendum_files.h"
#include "host/input.h"
#include "host/report.h"
#include "platform/text.h"

namespace {

using namespace vettra::host;

// The numbers of results of the report cases.
void ReportSizes(benchmark::internal::Benchmark* b) {
  b->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
}

// One segment whose target is `count` times `piece` + "грешкка", reported once per occurrence.
void ReportOfOneSegment(benchmark::State& state, const std::string& source,
                        const std::string& piece) {
  const auto count = static_cast<size_t>(state.range(0));
  TSegment segment;
  std::string target;
  for (size_t i = 0; i < count; ++i) target += piece + "грешкка ";
  AppendText(segment.Source, source);
  AppendText(segment.Target, target);
  TSegmentStore store;
  store.push_back(segment);
  TReportData data;
  data.Files = {"a.tsv"};
  data.Segments = &store;
  data.Results.assign(count, TQAResult{u"грешкка", 0});
  for (auto _ : state) {
    size_t bytes = 0;
    WriteReport(TReportFormat::Table, data, [&](std::string_view text) { bytes += text.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}

void BM_ReportOfARepeatedMisspelling(benchmark::State& state) {
  ReportOfOneSegment(state, "source", "");
}
BENCHMARK(BM_ReportOfARepeatedMisspelling)->Apply(ReportSizes);

// A protected placeholder before every occurrence: each place is checked against the ranges.
void BM_ReportOfAMisspellingBetweenPlaceholders(benchmark::State& state) {
  ReportOfOneSegment(state, "%s", "%s ");
}
BENCHMARK(BM_ReportOfAMisspellingBetweenPlaceholders)->Apply(ReportSizes);

// As many different words as results, each once: every word is looked up in the same text.
void BM_ReportOfManyDifferentMisspellings(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  TSegment segment;
  std::string target;
  TReportData data;
  for (size_t i = 0; i < count; ++i) {
    const std::string word = "грешка" + std::to_string(i) + "а";
    target += word + " ";
    data.Results.push_back({vettra::platform::Utf8ToUtf16(word), 0});
  }
  AppendText(segment.Source, "source");
  AppendText(segment.Target, target);
  TSegmentStore store;
  store.push_back(segment);
  data.Files = {"a.tsv"};
  data.Segments = &store;
  for (auto _ : state) {
    size_t bytes = 0;
    WriteReport(TReportFormat::Table, data, [&](std::string_view text) { bytes += text.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_ReportOfManyDifferentMisspellings)->Apply(ReportSizes);

// One PO entry with `count` plural forms, read through gettext's reader.
void BM_PoEntryWithManyPluralForms(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("vettra-plural-bench-" + std::to_string(getpid()) + ".po");
  {
    std::ofstream out(file, std::ios::binary);
    out << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        << "msgid \"file\"\nmsgid_plural \"files\"\n";
    for (size_t i = 0; i < count; ++i) out << "msgstr[" << i << "] \"файл " << i << "\"\n";
  }
  for (auto _ : state) {
    TReadResult result;
    ReadBilingualFile(file, std::nullopt, {}, 0, result);
    if (result.Segments.size() != count) state.SkipWithError("forms lost");
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_PoEntryWithManyPluralForms)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A TMX file whose `count` units each hold another language: finding the target language reads
// every one of them (and refuses the file).
void BM_TmxOfManyLanguages(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("vettra-languages-bench-" + std::to_string(getpid()) + ".tmx");
  {
    std::ofstream out(file, std::ios::binary);
    out << "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    for (size_t i = 0; i < count; ++i) {
      out << "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"x-l" << i
          << "\"><seg>б</seg></tuv></tu>\n";
    }
    out << "</body></tmx>\n";
  }
  for (auto _ : state) {
    TReadResult result;
    try {
      ReadBilingualFile(file, std::nullopt, {}, 0, result);
      state.SkipWithError("read without an error");
    } catch (const std::exception& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_TmxOfManyLanguages)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A file of the temporary folder that goes with the object.
class TBenchFile {
 public:
  TBenchFile(const std::string& name, const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("vettra-bench-" + std::to_string(getpid()) + "-" + name)) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TBenchFile() { std::filesystem::remove(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One TSV segment repeating a misspelling `count` times, reported once per occurrence with its
// line and column, in the form the second argument names; the report's size is counted too.
void BM_ReportOfOneLongTsvSegment(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  const auto format = static_cast<TReportFormat>(state.range(1));
  TSegment segment;
  std::string target;
  for (size_t i = 0; i < count; ++i) target += "грешкка ";
  AppendText(segment.Source, "source");
  AppendText(segment.Target, target);
  segment.Line = 1;
  TSegmentStore store;
  store.push_back(segment);
  const TPlaceFinder places({"a.tsv"}, {TInputFormat::Tsv}, {{0, 1}});
  TReportData data;
  data.Files = {"a.tsv"};
  data.Segments = &store;
  data.Places = &places;
  data.Results.assign(count, TQAResult{u"грешкка", 0});
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    WriteReport(format, data, [&](std::string_view text) { bytes += text.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["report_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_ReportOfOneLongTsvSegment)
    ->ArgsProduct({{5000, 20000},
                   {static_cast<int64_t>(TReportFormat::Table),
                    static_cast<int64_t>(TReportFormat::Json),
                    static_cast<int64_t>(TReportFormat::Csv)}})
    ->ArgNames({"results", "form"})
    ->Unit(benchmark::kMillisecond);

// A PO file with `count` definitions of one message after the first: each is read apart and
// named with the line of the first.
void BM_PoOfManyDuplicateDefinitions(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::string bytes = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  for (size_t i = 0; i <= count; ++i)
    bytes += "msgid \"file\"\nmsgstr \"файл " + std::to_string(i) + "\"\n\n";
  const TBenchFile file("duplicates.po", bytes);
  for (auto _ : state) {
    TReadResult result;
    ReadBilingualFile(file.Path(), std::nullopt, {}, 0, result);
    if (result.Warnings.size() != count) state.SkipWithError("duplicates not all named");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_PoOfManyDuplicateDefinitions)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// An addendum list of `count` names read from its text: each name is looked up before it is
// added.
void BM_AddendumListOfManyNames(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::u16string list;
  for (size_t i = 0; i < count; ++i)
    list += u"1Name" + vettra::platform::Utf8ToUtf16(std::to_string(i)) + u"\r\n";
  // No addendum folder: the list is read without any word file.
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("vettra-bench-home-" + std::to_string(getpid()));
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  for (auto _ : state) {
    vettra::TNxAddendumFilesList addendums(u"bench.");
    addendums.SetAsBuffer(list);
    if (addendums.AddendumCount() != static_cast<int32_t>(count)) state.SkipWithError("names lost");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_AddendumListOfManyNames)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// 2,000 TMX units, each with a language tag of its own made of `dashes` parts: finding the
// target language looks every tag up with each of its prefixes (and refuses the file).
void BM_TmxLanguageTagsOfManyParts(benchmark::State& state) {
  const auto dashes = static_cast<size_t>(state.range(0));
  std::string bytes = "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
  for (size_t i = 0; i < 2000; ++i) {
    bytes += "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"x" +
             std::string(dashes, '-') + std::to_string(i) + "\"><seg>б</seg></tuv></tu>\n";
  }
  bytes += "</body></tmx>\n";
  const TBenchFile file("tags.tmx", bytes);
  for (auto _ : state) {
    TReadResult result;
    try {
      ReadBilingualFile(file.Path(), std::nullopt, {}, 0, result);
      state.SkipWithError("read without an error");
    } catch (const std::exception& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2000));
}
BENCHMARK(BM_TmxLanguageTagsOfManyParts)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
