// Tokenizing every corpus target as the checker does (options [opCleanAllRTFEscapedChars], one
// list per target) with and without the bg_BG special-word file; items_per_second counts code
// units. Then long words without blanks, beside the recursive reference, and a megabyte of
// punctuation. Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for
// medians.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nxl_word_list.h"
#include "engine/special_word.h"
#include "platform/folders.h"
#include "tests/support/po_corpus.h"
#include "tests/tokenizer/reference_word_list.h"

namespace {

using vettra::TNxLSpecialWordList;
using vettra::TNxLWordList;

std::filesystem::path CorpusDir() {
  if (const char* dir = std::getenv("VETTRA_CORPUS_DIR")) return dir;
  return VETTRA_CORPUS_DIR;
}

const std::vector<std::u16string>& Targets() {
  static const std::vector<std::u16string> targets = [] {
    std::vector<std::u16string> t;
    for (auto& segment : vettra::testing::ReadPoCorpus(CorpusDir())) t.push_back(segment.Target);
    return t;
  }();
  return targets;
}

const TNxLSpecialWordList& Specials() {
  static const TNxLSpecialWordList list(
      vettra::platform::FromPath(std::filesystem::path(VETTRA_BIN_DIR) / "bg_BG.vtsw"));
  return list;
}

void Corpus(benchmark::State& state, const TNxLSpecialWordList* specials) {
  const auto& targets = Targets();
  size_t units = 0;
  for (const auto& t : targets) units += t.size();
  size_t tokens = 0;
  for (auto _ : state) {
    for (const auto& t : targets) {
      TNxLWordList list(t, {vettra::opCleanAllRTFEscapedChars}, specials);
      tokens += list.Words().size();
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * units));
  state.counters["targets"] = static_cast<double>(targets.size());
  state.counters["special_words"] = specials ? specials->Count() : 0;
}

void BM_CorpusWithSpecialWords(benchmark::State& state) {
  if (Specials().Count() == 0) state.SkipWithError("bg_BG.vtsw missing beside the plug-in");
  Corpus(state, &Specials());
}
BENCHMARK(BM_CorpusWithSpecialWords)->Unit(benchmark::kMillisecond);

void BM_CorpusWithoutSpecialWords(benchmark::State& state) {
  Corpus(state, nullptr);
}
BENCHMARK(BM_CorpusWithoutSpecialWords)->Unit(benchmark::kMillisecond);

// "a,a,a,...": every second unit starts a new piece.
std::u16string LongWord(int64_t units) {
  std::u16string text;
  while (static_cast<int64_t>(text.size()) < units) text += u"a,";
  text.resize(static_cast<size_t>(units));
  return text;
}

void BM_LongWord(benchmark::State& state) {
  const std::u16string text = LongWord(state.range(0));
  for (auto _ : state) {
    TNxLWordList list(text, {}, nullptr);
    benchmark::DoNotOptimize(list.Words().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongWord)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_LongWordReference(benchmark::State& state) {
  const std::u16string text = LongWord(state.range(0));
  for (auto _ : state) {
    vettra::TReferenceWordList list(text, {}, nullptr);
    benchmark::DoNotOptimize(list.Words().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongWordReference)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// A target of a megabyte of punctuation without a blank.
void BM_MegabyteOfPunctuation(benchmark::State& state) {
  std::u16string text;
  while (text.size() < (1u << 20)) text += u".,;:!?()";
  for (auto _ : state) {
    TNxLWordList list(text, {vettra::opCleanAllRTFEscapedChars}, &Specials());
    benchmark::DoNotOptimize(list.Words().data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MegabyteOfPunctuation)->Unit(benchmark::kMillisecond)->Iterations(1);

// A megabyte without a blank: words between commas, addresses one after another, numbers.
void BM_MegabyteWithoutBlanks(benchmark::State& state) {
  static constexpr std::u16string_view kPieces[] = {
      u"\u0434\u0443\u043C\u0430,",
      u"http://example.org/docs/reference/index.html?page=2&lang=bg#top;",
      u"1,234.5;",
  };
  const std::u16string_view piece = kPieces[state.range(0)];
  std::u16string text;
  while (text.size() < (1u << 20)) text += piece;
  for (auto _ : state) {
    TNxLWordList list(text, {vettra::opCleanAllRTFEscapedChars}, &Specials());
    benchmark::DoNotOptimize(list.Words().data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  static constexpr const char* kLabels[] = {"words", "addresses", "numbers"};
  state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_MegabyteWithoutBlanks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 special words that share their first word, and 20,000 words of a text that start
// with it but match none: every lookup walks back through the entries of that word.
void BM_SpecialWordsSharingAFirstWord(benchmark::State& state) {
  static const TNxLSpecialWordList list = [] {
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "Vettra " + std::to_string(i) + "\n";
    TNxLSpecialWordList l;
    l.LoadFromBytes(lines, true);
    return l;
  }();
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"Vettra ";
  for (auto _ : state) {
    TNxLWordList words(text, {vettra::opCleanAllRTFEscapedChars}, &list);
    benchmark::DoNotOptimize(words.Words().data());
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_SpecialWordsSharingAFirstWord)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
