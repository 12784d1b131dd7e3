// The checker against `hunspell -l` on the same target text, side by side in one run.
//
//   checker_bench [--words N] [--rounds R]   timing: all corpus segments repeated to about
//                                            N words (default 1,000,000), R rounds (default 5)
//   checker_bench --report                   what each reports on the clean corpus, once
//
// Both sides start cold in every round: the checker is created afresh (dictionary and special
// words loaded at its first use), and hunspell is a new process.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/speller_spanish.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/support/po_corpus.h"

// The program reads the corpus once and then either times or reports. Timing repeats the segments
// by pointer, writes their targets to a temporary file and lets the checker, in this process, take
// turns with a hunspell child that reads that file; medians of the rounds are compared. Reporting
// runs the checker once, sorts its words into kinds and compares them with the lines hunspell
// writes. The input file has to be written before hunspell starts, and its output read before both
// files are removed. The checker also gets each segment's source, while hunspell sees the targets
// alone.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace vettra;
using Clock = std::chrono::steady_clock;

// Timing and report both check with this one set, so their counts can be compared.
constexpr TVtSpellerOptions kDefault{CVtsoExcludeWordsWithNumbers, CVtsoExcludeMixedCase,
                                     CVtsoExcludeSegmentsWithSimilarSource,
                                     CVtsoExcludeTechnicalTerms};
// A path without extension: hunspell adds .aff and .dic itself.
const char* const kHunspellDict = "/usr/share/hunspell/bg_BG";

TSpellerSpanish::TLocations Locations() {
  const fs::path bin = VETTRA_BIN_DIR;
  return {platform::FromPath(bin),
          platform::FromPath(bin / "libhunspell.so"),
          platform::FromPath(bin / "bg_BG.vtsw"),
          {},
          platform::FromPath(bin / "bg_BG.terms")};
}

// Counts each step from white space to anything else, so "a  b" gives 2 and an empty text 0. Just
// these four characters separate words; a no-break space does not. The checker keeps a count of
// its own, which may differ.
size_t CountWords(const std::u16string& text) {
  size_t words = 0;
  bool in = false;
  for (char16_t c : text) {
    const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    if (!space && !in) ++words;
    in = !space;
  }
  return words;
}

// Runs `hunspell -d <dict> -l` with `input` as standard input and `output` as standard output.
double RunHunspell(const fs::path& input, const fs::path& output) {
  // These opens take place in the child, so the bench's own standard input and output stay as they
  // are.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  // Truncating lets every round write to the same file without leftovers from the round before.
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> args{"hunspell", "-d", kHunspellDict, "-l"};
  // argv points into the strings of args, so args must stay alive and unchanged until the child is
  // started.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The clock runs from before the spawn until the child has ended, so process start and
  // dictionary loading count, as creating the checker does on the other side.
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "hunspell", &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("hunspell");
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  // A run that failed or was killed has no meaningful time, so the whole bench ends instead of
  // letting it into the median.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "hunspell failed\n");
    std::exit(1);
  }
  return seconds;
}

// Checked sums the totals that Check hands back through its reference argument, Reported its
// return values.
struct TCheckRun {
  double Seconds = 0;
  long Checked = 0;
  long Reported = 0;
};

TCheckRun RunChecker(const std::vector<const testing::TCorpusSegment*>& segments) {
  TCheckRun run;
  const auto start = Clock::now();
  // Created after the clock starts, so that loading is part of the time; it is destroyed only
  // after Seconds has been taken.
  TSpellerSpanish checker(nullptr, Locations());
  checker.ReloadSpecialWords();
  for (const testing::TCorpusSegment* seg : segments) {
    int32_t total = 0;
    run.Reported +=
        checker.Check(seg->Source, seg->Target, kDefault, total, [](const std::u16string&) {});
    run.Checked += total;
  }
  run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 1, 2, 4, 9 gives 3. The list must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The process id keeps the files of two benches running at once apart.
fs::path TempFile(const char* name) {
  return fs::temp_directory_path() /
         (std::string("vettra-checker-bench-") + std::to_string(getpid()) + "-" + name);
}

void WriteTargets(const std::vector<const testing::TCorpusSegment*>& segments,
                  const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  for (const auto* seg : segments) out << platform::Utf16ToUtf8(seg->Target) << "\n";
}

int Benchmark(const std::vector<testing::TCorpusSegment>& corpus, size_t wantWords, int rounds) {
  size_t corpusWords = 0;
  for (const auto& seg : corpus) corpusWords += CountWords(seg.Target);
  // Pointers into corpus, which must not change or go away while they are used; repeating the
  // corpus then copies no text.
  std::vector<const testing::TCorpusSegment*> segments;
  size_t words = 0;
  // Tested only after a full pass, so the corpus is never cut short and the total may exceed the
  // wish: 30,000 corpus words with 1,000,000 wanted make 34 passes and 1,020,000 words.
  while (words < wantWords)
    for (const auto& seg : corpus) {
      segments.push_back(&seg);
      words += CountWords(seg.Target);
    }
  const fs::path input = TempFile("targets.txt"), output = TempFile("hunspell.txt");
  WriteTargets(segments, input);

  std::printf("corpus: %zu segments, %zu target words; repeated: %zu segments, %zu words\n",
              corpus.size(), corpusWords, segments.size(), words);
  std::vector<double> checkerTimes, hunspellTimes;
  TCheckRun last;
  // Alternating the two sides spreads a slow spell of the machine over both.
  for (int r = 0; r < rounds; ++r) {
    last = RunChecker(segments);
    checkerTimes.push_back(last.Seconds);
    hunspellTimes.push_back(RunHunspell(input, output));
    std::printf("round %d: checker %.3f s, hunspell -l %.3f s\n", r + 1, checkerTimes.back(),
                hunspellTimes.back());
  }
  const double c = Median(checkerTimes), h = Median(hunspellTimes);
  std::printf("checker: %ld words checked, %ld reports\n", last.Checked, last.Reported);
  // A ratio below 1 means the checker was faster: 0.5 s against 2.0 s prints 0.250. The words per
  // second use CountWords, not the checker's own count.
  std::printf("median of %d: checker %.3f s (%.0f words/s), hunspell -l %.3f s; ratio %.3f\n",
              rounds, c, words / c, h, c / h);
  fs::remove(input);
  fs::remove(output);
  return 0;
}

// What kind of word a report is, for the note.
std::string KindOf(const std::u16string& w) {
  // The flags gather over the whole word; the tests below run from special to general, and the
  // first match wins.
  bool latin = false, cyrillic = false, other = false, lower = false;
  for (char16_t c : w) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
      latin = true;
    else if (c >= 0x0400 && c <= 0x04FF)
      cyrillic = true;
    else if (platform::IsLetter(c))
      other = true;
    if (platform::IsLowerLetter(c)) lower = true;
  }
  const bool abbreviation = !w.empty() && w.back() == u'.';
  // Comes before the script tests, so "т.е." is an abbreviation and not a lower-case Cyrillic
  // word.
  if (abbreviation) return "abbreviation with full stop";
  if (latin && cyrillic) return "mixed Latin and Cyrillic";
  if (other) return "other script";
  if (latin) {
    // Asked before the capitals test, or a lone "S" would count as all capitals.
    if (w.size() == 1) return "Latin, one letter (placeholder letters such as %s)";
    if (!lower) return "Latin, all capitals";
    return "Latin, other";
  }
  if (cyrillic) {
    if (!lower) return "Cyrillic, all capitals";
    // Some letter is lower case by now, so the first one decides: "София" is capitalised. A
    // Cyrillic letter was seen, so w[0] exists.
    if (platform::IsUpperLetter(w[0])) return "Cyrillic, capitalised";
    return "Cyrillic, lower case";
  }
  return "no letters";
}

int Report(const std::vector<testing::TCorpusSegment>& corpus) {
  TSpellerSpanish checker(nullptr, Locations());
  checker.ReloadSpecialWords();
  std::map<std::u16string, int> reported;
  long instances = 0, checked = 0;
  for (const auto& seg : corpus) {
    int32_t total = 0;
    // Called with each reported word: the map counts repeats per word, instances counts them all.
    checker.Check(seg.Source, seg.Target, kDefault, total, [&](const std::u16string& w) {
      ++reported[w];
      ++instances;
    });
    checked += total;
  }
  std::map<std::string, std::vector<std::pair<int, std::u16string>>> kinds;
  // The count stands first in the pair, so that sorting orders by frequency.
  for (const auto& [w, n] : reported) kinds[KindOf(w)].push_back({n, w});
  std::printf("checker: %zu segments, %ld words checked, %ld reports, %zu distinct words\n",
              corpus.size(), checked, instances, reported.size());
  // Kinds are ranked by their number of distinct words, not by how often those were reported; the
  // reverse iterators put the largest first.
  std::vector<std::pair<size_t, std::string>> order;
  for (auto& [k, v] : kinds) order.push_back({v.size(), k});
  std::sort(order.rbegin(), order.rend());
  for (const auto& [count, kind] : order) {
    auto& v = kinds[kind];
    std::sort(v.rbegin(), v.rend());
    std::string examples;
    for (size_t i = 0; i < v.size() && i < 8; ++i)
      examples += (i ? ", " : "") + platform::Utf16ToUtf8(v[i].second) + " (" +
                  std::to_string(v[i].first) + ")";
    std::printf("  %5zu  %s: %s\n", count, kind.c_str(), examples.c_str());
  }

  std::vector<const testing::TCorpusSegment*> all;
  for (const auto& seg : corpus) all.push_back(&seg);
  const fs::path input = TempFile("targets.txt"), output = TempFile("hunspell.txt");
  WriteTargets(all, input);
  // The time is of no interest here, only the output file.
  RunHunspell(input, output);
  std::ifstream in(output);
  std::map<std::string, int> hunspellWords;
  long hunspellInstances = 0;
  // With -l hunspell writes one misspelled word per line, so each line is one report.
  for (std::string line; std::getline(in, line);) {
    ++hunspellInstances;
    ++hunspellWords[line];
  }
  // Converted to UTF-8 to match the bytes read from hunspell's output.
  std::set<std::string> ours;
  for (const auto& [w, n] : reported) ours.insert(platform::Utf16ToUtf8(w));
  size_t both = 0;
  for (const auto& w : ours) both += hunspellWords.count(w) ? 1 : 0;
  std::printf("hunspell -l: %ld reports, %zu distinct words; %zu distinct words reported by both\n",
              hunspellInstances, hunspellWords.size(), both);
  std::vector<std::pair<int, std::string>> onlyHunspell;
  for (const auto& [w, n] : hunspellWords)
    if (!ours.count(w)) onlyHunspell.push_back({n, w});
  std::sort(onlyHunspell.rbegin(), onlyHunspell.rend());
  std::string examples;
  for (size_t i = 0; i < onlyHunspell.size() && i < 25; ++i)
    examples += (i ? ", " : "") + onlyHunspell[i].second + " (" +
                std::to_string(onlyHunspell[i].first) + ")";
  std::printf("  only hunspell -l: %zu distinct words, most frequent: %s\n", onlyHunspell.size(),
              examples.c_str());
  fs::remove(input);
  fs::remove(output);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  size_t words = 1000000;
  int rounds = 5;
  bool report = false;
  // An argument that is unknown, or an option lacking its value, is passed over and the default
  // stays.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--report"))
      report = true;
    else if (!std::strcmp(argv[i], "--words") && i + 1 < argc)
      words = std::strtoul(argv[++i], nullptr, 10);
    else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
  }
  const auto corpus = testing::ReadPoCorpus(VETTRA_CORPUS_DIR);
  return report ? Report(corpus) : Benchmark(corpus, words, rounds);
}
