// The review's bulk steps for many unknown words, half of them saved as decided in an earlier
// run: the first check with its restore, a mode swap, and the collection of the results.
// Compare the figures at 5,000 and 50,000 words: the steps should grow about as n log n.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/review/bench_words.h"
#include "review/review_model.h"
#include "tests/review/fake_speller.h"

namespace vettra {
namespace {

using Model = TSpellerConfirmModel;

using bench::WordOf;

struct TRun {
  explicit TRun(int aWords) {
    // Two occurrences per segment, every word reported twice in all.
    for (int i = 0; i < aWords; ++i) {
      segments.push_back(std::make_unique<TSegmentData>(
          nullptr, u"", WordOf(i) + u" " + WordOf((i * 7 + 3) % aWords)));
    }
    for (int i = 0; i < aWords; i += 2) discarded.Add(WordOf(i), nullptr);
    options.WorkingMode = Model::wmDiscard;
  }
  void Prepare() { model.Prepare(options, segments, confirmed, discarded, speller); }

  TSegmentDataList segments;
  TUnknownWordList confirmed;
  TUnknownWordList discarded;
  std::shared_ptr<testing::TFakeSpeller> speller = std::make_shared<testing::TFakeSpeller>();
  Model::TOptions options;
  Model model;
};

// The whole first run: check, restore of the saved half, sort.
void BM_FirstCheck(benchmark::State& state) {
  TRun run(static_cast<int>(state.range(0)));
  run.Prepare();
  for (auto _ : state) {
    benchmark::DoNotOptimize(run.model.RunSpellCheck(false));
  }
  if (run.model.Excluded().Count() != state.range(0) / 2) state.SkipWithError("restore failed");
}

// The check alone, to tell the restore's share of the first run.
void BM_CheckOnly(benchmark::State& state) {
  TRun run(static_cast<int>(state.range(0)));
  run.Prepare();
  for (auto _ : state) {
    benchmark::DoNotOptimize(run.model.DoSpellCheck());
  }
}

// The restore step itself: every saved word moved right by its text.
void BM_Restore(benchmark::State& state) {
  TRun run(static_cast<int>(state.range(0)));
  run.Prepare();
  for (auto _ : state) {
    state.PauseTiming();
    run.model.DoSpellCheck();
    state.ResumeTiming();
    run.model.DiscardWords(run.discarded);
  }
  if (run.model.Excluded().Count() != state.range(0) / 2) state.SkipWithError("restore failed");
}

// One mode change with half of the words on each side.
void BM_SwapLists(benchmark::State& state) {
  TRun run(static_cast<int>(state.range(0)));
  run.Prepare();
  run.model.RunSpellCheck(false);
  for (auto _ : state) {
    run.model.ToggleWorkingMode();
  }
}

void BM_CollectResults(benchmark::State& state) {
  TRun run(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    run.Prepare();
    run.model.RunSpellCheck(false);
    state.ResumeTiming();
    run.model.CollectResults();
    state.PauseTiming();
    if (run.confirmed.Count() + run.discarded.Count() != state.range(0)) {
      state.SkipWithError("collection lost words");
    }
    // The next round starts from the saved half again.
    run.confirmed.Clear();
    run.discarded.Clear();
    for (int i = 0; i < state.range(0); i += 2) run.discarded.Add(WordOf(i), nullptr);
    state.ResumeTiming();
  }
}

// For reference: the word list's own part of the collection, every word extracted from the end
// of one list and added to another in key order.
void BM_WordListHandOver(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<TUnknownWordList> from;
  std::unique_ptr<TUnknownWordList> to;
  for (auto _ : state) {
    state.PauseTiming();
    from = std::make_unique<TUnknownWordList>();
    to = std::make_unique<TUnknownWordList>();
    for (int i = 0; i < n; ++i) from->Add(WordOf(i), nullptr);
    state.ResumeTiming();
    std::vector<std::unique_ptr<TUnknownWord>> words;
    words.reserve(static_cast<std::size_t>(n));
    for (int32_t i = from->Count() - 1; i >= 0; --i) words.push_back(from->Extract(i));
    for (auto it = words.rbegin(); it != words.rend(); ++it) (void)to->Add(std::move(*it));
  }
}

#define REVIEW_BENCH(name)            \
  BENCHMARK(name)                     \
      ->Arg(5000)                     \
      ->Arg(50000)                    \
      ->Unit(benchmark::kMillisecond) \
      ->Repetitions(5)                \
      ->ReportAggregatesOnly(true)

REVIEW_BENCH(BM_FirstCheck);
REVIEW_BENCH(BM_CheckOnly);
REVIEW_BENCH(BM_Restore);
REVIEW_BENCH(BM_SwapLists);
REVIEW_BENCH(BM_CollectResults);
REVIEW_BENCH(BM_WordListHandOver);

}  // namespace
}  // namespace vettra

BENCHMARK_MAIN();
