// Adding the unknown-word occurrences of a large project: 1,000,000 occurrences of 50,000
// distinct Bulgarian and Latin words made from the corpus. Also the insertion of many new keys,
// moving every word to another list, and reading the list by position, beside a plain sorted
// vector that calls the collator on every comparison.

#include <benchmark/benchmark.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "model/unknown_word_list.h"
#include "platform/collation.h"
#include "platform/text.h"

namespace vettra {
namespace {

std::vector<std::u16string> CorpusWords() {
  std::set<std::u16string> seen;
  std::vector<std::u16string> words;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(VETTRA_CORPUS_DIR)) {
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::u16string text = platform::Utf8ToUtf16(line) + u' ';
      std::u16string word;
      bool escaped = false;
      for (char16_t c : text) {
        bool letter = platform::IsLetter(c) && !escaped;
        escaped = c == u'\\' && !escaped;
        if (letter) {
          word += c;
        } else if (!word.empty()) {
          std::u16string key = TUnknownWord::KeyOf(word);
          if (word.size() > 1 && seen.insert(key).second) words.push_back(key);
          word.clear();
        }
      }
    }
  }
  return words;
}

bool IsCyrillic(const std::u16string& aWord) {
  return aWord[0] >= 0x400 && aWord[0] < 0x530;
}

// The corpus words, then hyphenated compounds of two words of one script, until there are
// aCount distinct keys.
std::vector<std::u16string> DistinctWords(std::size_t aCount) {
  std::vector<std::u16string> words = CorpusWords();
  std::vector<std::u16string> cyrillic, latin;
  for (const auto& w : words) (IsCyrillic(w) ? cyrillic : latin).push_back(w);
  std::set<std::u16string> seen(words.begin(), words.end());
  std::mt19937 random(42);
  while (words.size() < aCount) {
    const auto& pool = random() % 2 ? cyrillic : latin;
    std::u16string word = pool[random() % pool.size()] + u"-" + pool[random() % pool.size()];
    if (seen.insert(word).second) words.push_back(word);
  }
  words.resize(aCount);
  std::shuffle(words.begin(), words.end(), random);
  return words;
}

struct Project {
  std::vector<std::unique_ptr<TSegmentData>> segments;
  std::vector<std::u16string> occurrences;  // in reporting order
  std::vector<const TSegmentData*> segmentOf;
};

// Word frequencies follow Zipf's law, as in real text; one occurrence in ten is capitalised
// (the start of a sentence), so spellings meet and merge.
const Project& MillionOccurrences() {
  static const Project project = [] {
    constexpr std::size_t kWords = 50000, kOccurrences = 1000000, kPerSegment = 10;
    std::vector<std::u16string> words = DistinctWords(kWords);
    std::vector<double> weights(kWords);
    for (std::size_t i = 0; i < kWords; ++i) weights[i] = 1.0 / static_cast<double>(i + 1);
    std::discrete_distribution<std::size_t> zipf(weights.begin(), weights.end());
    std::mt19937 random(7);
    Project p;
    for (std::size_t i = 0; i < kOccurrences / kPerSegment; ++i) {
      p.segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", u""));
    }
    std::vector<bool> used(kWords);
    for (std::size_t i = 0; i < kOccurrences; ++i) {
      // The first 50,000 draws also bring in each word once, so that all of them occur.
      std::size_t w = i % 20 == 0 && i / 20 < kWords ? i / 20 : zipf(random);
      used[w] = true;
      std::u16string word = words[w];
      if (random() % 10 == 0) word[0] = platform::ToUpperInvariant(word[0]);
      p.occurrences.push_back(std::move(word));
      p.segmentOf.push_back(p.segments[i / kPerSegment].get());
    }
    std::size_t distinct = std::count(used.begin(), used.end(), true);
    std::cerr << "occurrences: " << kOccurrences << ", distinct words: " << distinct << "\n";
    return p;
  }();
  return project;
}

void BM_AddOccurrences(benchmark::State& state) {
  const Project& p = MillionOccurrences();
  const auto n = static_cast<std::size_t>(state.range(0));
  int32_t count = 0;
  for (auto _ : state) {
    auto list = std::make_unique<TUnknownWordList>();
    for (std::size_t i = 0; i < n; ++i) list->Add(p.occurrences[i], p.segmentOf[i]);
    count = list->Count();
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["ns_per_add"] = benchmark::Counter(
      static_cast<double>(state.iterations() * n),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["words"] = count;
}
BENCHMARK(BM_AddOccurrences)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every add a new key: what the order structure costs per insertion as the list grows.
void BM_AddNewKeys(benchmark::State& state) {
  static const std::vector<std::u16string> words = DistinctWords(200000);
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto list = std::make_unique<TUnknownWordList>();
    for (std::size_t i = 0; i < n; ++i) list->Add(words[i], nullptr);
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["ns_per_add"] = benchmark::Counter(
      static_cast<double>(state.iterations() * n),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AddNewKeys)->Arg(20000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same new keys in a sorted vector searched with the collator and shifted on every insert.
void BM_AddNewKeysCollatorVector(benchmark::State& state) {
  static const std::vector<std::u16string> words = DistinctWords(200000);
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::u16string> sorted;
    for (std::size_t i = 0; i < n; ++i) {
      auto at = std::lower_bound(sorted.begin(), sorted.end(), words[i],
                                 [](const std::u16string& a, const std::u16string& b) {
                                   return platform::CollateCompare(a, b) < 0;
                                 });
      if (at == sorted.end() || platform::CollateCompare(*at, words[i]) != 0) {
        sorted.insert(at, words[i]);
      }
    }
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["ns_per_add"] = benchmark::Counter(
      static_cast<double>(state.iterations() * n),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AddNewKeysCollatorVector)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Moving every word to another list from the front, as "move all" does.
void BM_ExtractAllIntoAnotherList(benchmark::State& state) {
  static const std::vector<std::u16string> words = DistinctWords(50000);
  for (auto _ : state) {
    state.PauseTiming();
    auto from = std::make_unique<TUnknownWordList>();
    auto to = std::make_unique<TUnknownWordList>();
    for (const auto& w : words) from->Add(w, nullptr);
    state.ResumeTiming();
    while (from->Count() > 0) {
      if (to->Add(from->Extract(0)) != nullptr) state.SkipWithError("key already present");
    }
    state.PauseTiming();
    from.reset();
    to.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_ExtractAllIntoAnotherList)->Unit(benchmark::kMillisecond);

// Reading every row by position, in order and at random, as list views do.
void BM_ReadByPosition(benchmark::State& state) {
  static const std::vector<std::u16string> words = DistinctWords(50000);
  static TUnknownWordList* list = [] {
    auto* l = new TUnknownWordList;
    for (const auto& w : words) l->Add(w, nullptr);
    return l;
  }();
  std::vector<int32_t> order(static_cast<std::size_t>(list->Count()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  if (state.range(0) == 1) std::shuffle(order.begin(), order.end(), std::mt19937(3));
  for (auto _ : state) {
    std::size_t total = 0;
    for (int32_t i : order)
      total += list->GetText(i).size() + list->GetUnknownWord(i)->Data().size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * order.size()));
  state.SetLabel(state.range(0) == 1 ? "random" : "in order");
}
BENCHMARK(BM_ReadByPosition)->Arg(0)->Arg(1);

}  // namespace
}  // namespace vettra

int main(int argc, char** argv) {
  // The order of a Bulgarian user, whatever the machine's locale.
  ::unsetenv("LC_ALL");
  ::setenv("LC_COLLATE", "bg_BG.UTF-8", 1);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("bg", "BG"), status);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
