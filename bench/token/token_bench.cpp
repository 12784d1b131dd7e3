// Character flags and SetFlags over every whitespace-delimited word of the corpus targets.
// Reports code units per second (items_per_second).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/char_flags.h"
#include "engine/nxl_word.h"
#include "platform/text.h"
#include "tests/support/po_corpus.h"

namespace {

using vettra::TNxLWord;

// The words of all targets laid out flat: words and segment run in parallel, so word i lies in
// targets[segment[i]] and its FPos counts from the start of that target. Anything that adds a word
// must push to both vectors.
struct Corpus {
  std::vector<std::u16string> targets;
  std::vector<TNxLWord> words;  // spans into targets[segment[i]]
  std::vector<size_t> segment;
  // Counts only the units inside words, not the blanks between them, as the benchmarks never visit
  // those.
  size_t codeUnits = 0;
};

std::filesystem::path CorpusDir() {
  // The environment variable wins over the path compiled in; only an unset variable falls back, an
  // empty one gives an empty path.
  if (const char* dir = std::getenv("VETTRA_CORPUS_DIR")) return dir;
  return VETTRA_CORPUS_DIR;
}

// One owner at namespace scope serves every word, so its address stays valid as long as the cached
// corpus is in use.
const vettra::TNxLWordOwner kOwner{};

Corpus LoadCorpus() {
  Corpus corpus;
  for (auto& segment : vettra::testing::ReadPoCorpus(CorpusDir()))
    corpus.targets.push_back(std::move(segment.Target));
  for (size_t s = 0; s < corpus.targets.size(); ++s) {
    const std::u16string& text = corpus.targets[s];
    size_t i = 0;
    // Each round skips blanks, then takes the run up to the next blank: "ab  cd " gives the spans
    // (0, 2) and (4, 2) and adds 4 to codeUnits.
    while (i < text.size()) {
      while (i < text.size() && vettra::IsWhiteSpaceChar(text[i])) ++i;
      const size_t begin = i;
      while (i < text.size() && !vettra::IsWhiteSpaceChar(text[i])) ++i;
      // Blanks at the end of a target leave an empty run, which is no word.
      if (i > begin) {
        corpus.words.push_back(
            TNxLWord::Create(&kOwner, int32_t(begin), int32_t(i - begin), TNxLWord::wcWord));
        corpus.segment.push_back(s);
        corpus.codeUnits += i - begin;
      }
    }
  }
  return corpus;
}

const Corpus& TheCorpus() {
  // Loaded once, on the first call, which the benchmarks make before their timed loops.
  static const Corpus corpus = [] {
    Corpus c = LoadCorpus();
    // Goes to stderr to stay out of the report on stdout.
    std::fprintf(stderr, "corpus: %zu targets, %zu words, %zu code units in words\n",
                 c.targets.size(), c.words.size(), c.codeUnits);
    return c;
  }();
  return corpus;
}

// The measure of the task: both operations on every word.
void BM_CharFlagsAndSetFlags(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (corpus.words.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state) {
    unsigned sum = 0;
    for (size_t i = 0; i < corpus.words.size(); ++i) {
      const std::u16string& text = corpus.targets[corpus.segment[i]];
      // SetFlags works on a copy, since the corpus is const and every pass must start from the
      // same words.
      TNxLWord word = corpus.words[i];
      const char16_t* s = text.data() + word.FPos;
      uint16_t flags;
      vettra::ComputeCharFlags(s, s + word.FLen, flags, &kOwner);
      word.SetFlags(text);
      sum += flags + word.FFlags + word.FClass;
    }
    // Using the sum keeps the compiler from dropping the calls as dead code.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.codeUnits));
}
BENCHMARK(BM_CharFlagsAndSetFlags)->Unit(benchmark::kMillisecond);

void BM_ComputeCharFlags(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    unsigned sum = 0;
    for (size_t i = 0; i < corpus.words.size(); ++i) {
      const char16_t* s = corpus.targets[corpus.segment[i]].data() + corpus.words[i].FPos;
      uint16_t flags;
      vettra::ComputeCharFlags(s, s + corpus.words[i].FLen, flags, &kOwner);
      sum += flags;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.codeUnits));
}
BENCHMARK(BM_ComputeCharFlags)->Unit(benchmark::kMillisecond);

void BM_SetFlags(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    unsigned sum = 0;
    for (size_t i = 0; i < corpus.words.size(); ++i) {
      TNxLWord word = corpus.words[i];
      word.SetFlags(corpus.targets[corpus.segment[i]]);
      sum += word.FFlags + word.FClass;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(corpus.codeUnits));
}
BENCHMARK(BM_SetFlags)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
