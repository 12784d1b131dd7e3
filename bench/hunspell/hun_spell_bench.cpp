// Checks every word of the msgstr texts of the PO corpus, the whole list five times over,
// through the binding with the real wrapper and the bg_BG dictionary, with the answer cache off
// and on, alternating rounds; prints microseconds per word and the medians.
//   hunspell_bench [rounds] [corpus folder] [output folder]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/hun_spell.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using vettra::THunSpell;

namespace {

// The text of a PO string line ("...", C escapes), without the quotes.
std::string Unquote(const std::string& line) {
  size_t first = line.find('"'), last = line.rfind('"');
  if (first == std::string::npos || last <= first) return {};
  std::string out;
  for (size_t i = first + 1; i < last; ++i) {
    if (line[i] == '\\' && i + 1 < last) {
      char c = line[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += line[i];
    }
  }
  return out;
}

// The msgstr texts of one PO file (plural forms included, the header entry left out).
std::vector<std::string> Targets(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> texts;
  enum { kOther, kId, kTarget } part = kOther;
  std::string id, target, line;
  auto flush = [&] {
    if (part == kTarget && !id.empty() && !target.empty()) texts.push_back(target);
    target.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgstr", 0) == 0) {
      flush();
      part = kTarget;
      target = Unquote(line);
    } else if (line.rfind("msgid_plural", 0) == 0) {
      part = kId;
    } else if (line.rfind("msgid", 0) == 0) {
      flush();
      part = kId;
      id = Unquote(line);
    } else if (!line.empty() && line[0] == '"') {
      if (part == kTarget)
        target += Unquote(line);
      else if (part == kId)
        id += Unquote(line);
    } else {
      flush();
      part = kOther;
    }
  }
  flush();
  return texts;
}

// The letter runs of a text, as the checker's UTF-8 queries.
void AddWords(const std::string& text, std::vector<std::string>& words) {
  std::u16string u = vettra::platform::Utf8ToUtf16(text);
  size_t start = 0;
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
  long known;
};

TRun CheckAll(THunSpell& dict, const std::vector<std::string>& words, bool cache) {
  dict.SetAnswerCache(cache);  // starts with an empty cache
  long known = 0;
  auto start = std::chrono::steady_clock::now();
  for (int repeat = 0; repeat < 5; ++repeat)
    for (const std::string& word : words) known += dict.CheckUtf8(word);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {elapsed.count(), known};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  fs::path corpus = argc > 2 ? fs::path(argv[2]) : fs::path(VETTRA_CORPUS_DIR);
  fs::path bin = argc > 3 ? fs::path(argv[3]) : fs::path(VETTRA_BIN_DIR);

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(corpus))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> words;
  for (const fs::path& file : files)
    for (const std::string& text : Targets(file)) AddWords(text, words);
  std::vector<std::string> distinct = words;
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
  std::printf("corpus: %zu files, %zu words (%zu distinct), each checked 5 times\n", files.size(),
              words.size(), distinct.size());
  std::printf("dictionary load: %.1f ms\n", load.count() * 1e3);

  CheckAll(dict, words, false);  // warm-up
  const double perWord = 1e6 / (5.0 * static_cast<double>(words.size()));
  std::vector<double> without, with;
  long knownWithout = -1, knownWith = -1;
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
  if (knownWith != knownWithout) {
    std::printf("FAIL: the cache changed the answers (%ld known against %ld)\n", knownWith,
                knownWithout);
    return 1;
  }
  std::printf("%s: with the cache at most a fifth of the time without it\n",
              ratio <= 0.2 ? "PASS" : "FAIL");
  return ratio <= 0.2 ? 0 : 1;
}
