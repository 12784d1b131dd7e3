// Checks every word of the msgstr texts of the PO corpus, the whole list five times over,
// through the binding with the real wrapper and the bg_BG dictionary, with the answer cache off
// and on, alternating rounds; prints microseconds per word and the medians.
//   hunspell_bench [rounds] [corpus folder] [output folder]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/hun_spell.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/support/po_corpus.h"

namespace fs = std::filesystem;
using vettra::THunSpell;

namespace {

// The letter runs of a text, as the checker's UTF-8 queries.
void AddWords(const std::u16string& u, std::vector<std::string>& words) {
  size_t start = 0;
  // Runs one step past the last character, so the end counts as a non-letter and closes a run that
  // reaches it. In "да, не" the comma at 2 stores "да" and moves start to 3, the space at 3 stores
  // nothing because the run is empty, and the end at 6 stores "не".
  for (size_t i = 0; i <= u.size(); ++i) {
    bool letter = i < u.size() && vettra::platform::IsLetter(u[i]);
    if (!letter) {
      if (i > start) words.push_back(vettra::platform::Utf16ToUtf8(u.substr(start, i - start)));
      start = i + 1;
    }
  }
}

struct TRun {
  double seconds;
  // Sum over all five passes of CheckAll, so main divides it by 5 before printing.
  long known;
};

TRun CheckAll(THunSpell& dict, const std::vector<std::string>& words, bool cache) {
  dict.SetAnswerCache(cache);  // starts with an empty cache
  long known = 0;
  // The clock starts after the cache is switched, which keeps that step out of the measured time.
  auto start = std::chrono::steady_clock::now();
  for (int repeat = 0; repeat < 5; ++repeat)
    for (const std::string& word : words) known += dict.CheckUtf8(word);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), known};
}

// Takes a copy, so sorting leaves the caller's round order alone. The list must not be empty; an
// even count gives the mean of the middle two, so 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi turns text that is no number into 0, which is raised to 1, so Median gets at least one
  // value.
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  fs::path corpus = argc > 2 ? fs::path(argv[2]) : fs::path(VETTRA_CORPUS_DIR);
  fs::path bin = argc > 3 ? fs::path(argv[3]) : fs::path(VETTRA_BIN_DIR);

  const auto segments = vettra::testing::ReadPoCorpus(corpus);
  std::vector<std::string> words;
  for (const auto& segment : segments) AddWords(segment.Target, words);
  std::vector<std::string> distinct = words;
  // unique drops only neighbouring equals, hence the sort. The distinct list is just counted; the
  // timed runs use words with its repeats.
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

  THunSpell dict(u"bg_BG", vettra::platform::FromPath(bin),
                 vettra::platform::FromPath(bin / "libhunspell.so"));
  auto loadStart = std::chrono::steady_clock::now();
  if (!dict.Load()) {
    std::fprintf(stderr, "cannot load the bg_BG dictionary from %s\n", bin.c_str());
    return 2;
  }
  std::chrono::duration<double> load = std::chrono::steady_clock::now() - loadStart;
  std::printf("corpus: %zu segments, %zu words (%zu distinct), each checked 5 times\n",
              segments.size(), words.size(), distinct.size());
  std::printf("dictionary load: %.1f ms\n", load.count() * 1e3);

  CheckAll(dict, words, false);  // warm-up
  // Turns the seconds of five passes into microseconds per word: with 200,000 words the factor is
  // 1, so 2 s means 2 us.
  const double perWord = 1e6 / (5.0 * static_cast<double>(words.size()));
  std::vector<double> without, with;
  long knownWithout = -1, knownWith = -1;
  // Both modes run in every round, so a slow drift of the machine touches both medians.
  for (int round = 1; round <= rounds; ++round) {
    TRun a = CheckAll(dict, words, false);
    TRun b = CheckAll(dict, words, true);
    knownWithout = a.known;
    knownWith = b.known;
    without.push_back(a.seconds * perWord);
    with.push_back(b.seconds * perWord);
    std::printf("round %d: without cache %.3f us/word, with cache %.3f us/word\n", round,
                without.back(), with.back());
  }
  double medianWithout = Median(without), medianWith = Median(with);
  double ratio = medianWith / medianWithout;
  std::printf(
      "median of %d rounds: without cache %.3f us/word, with cache %.3f us/word "
      "(ratio %.3f)\n",
      rounds, medianWithout, medianWith, ratio);
  std::printf("known words per pass: %ld of %zu\n", knownWith / 5, words.size());
  // Equal answers are checked before speed, using the counts of the last round.
  if (knownWith != knownWithout) {
    std::printf("FAIL: the cache changed the answers (%ld known against %ld)\n", knownWith,
                knownWithout);
    return 1;
  }
  std::printf("%s: with the cache at most a fifth of the time without it\n",
              ratio <= 0.2 ? "PASS" : "FAIL");
  // Exit code 1 covers a ratio above 0.2 as well as changed answers; 2 means the dictionary did
  // not load.
  return ratio <= 0.2 ? 0 : 1;
}
