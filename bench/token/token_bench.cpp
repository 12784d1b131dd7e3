// Character flags and SetFlags over every whitespace-delimited word of the corpus targets.
// Reports code units per second (items_per_second).

#include <benchmark/benchmark.h>
#include <gettext-po.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/char_flags.h"
#include "engine/nxl_word.h"
#include "platform/text.h"

namespace {

using vettra::TNxLWord;

struct Corpus {
  std::vector<std::u16string> targets;
  std::vector<TNxLWord> words;  // spans into targets[segment[i]]
  std::vector<size_t> segment;
  size_t codeUnits = 0;
};

void IgnoreError(int, po_message_t, const char*, size_t, size_t, int, const char*) {}
void IgnoreError2(int, po_message_t, const char*, size_t, size_t, int, const char*, po_message_t,
                  const char*, size_t, size_t, int, const char*) {}

std::filesystem::path CorpusDir() {
  if (const char* dir = std::getenv("VETTRA_CORPUS_DIR")) return dir;
  return VETTRA_CORPUS_DIR;
}

const vettra::TNxLWordOwner kOwner{};

Corpus LoadCorpus() {
  Corpus corpus;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDir()))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  const po_xerror_handler handler{IgnoreError, IgnoreError2};
  for (const auto& file : files) {
    po_file_t po = po_file_read(file.c_str(), &handler);
    if (po == nullptr) continue;
    po_message_iterator_t it = po_message_iterator(po, nullptr);
    while (po_message_t message = po_next_message(it)) {
      if (po_message_is_obsolete(message) || *po_message_msgid(message) == '\0') continue;
      if (po_message_msgid_plural(message) != nullptr) {
        for (int n = 0; const char* text = po_message_msgstr_plural(message, n); ++n)
          if (*text) corpus.targets.push_back(vettra::platform::Utf8ToUtf16(text));
      } else if (const char* text = po_message_msgstr(message); *text) {
        corpus.targets.push_back(vettra::platform::Utf8ToUtf16(text));
      }
    }
    po_message_iterator_free(it);
    po_file_free(po);
  }
  for (size_t s = 0; s < corpus.targets.size(); ++s) {
    const std::u16string& text = corpus.targets[s];
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && vettra::IsWhiteSpaceChar(text[i])) ++i;
      const size_t begin = i;
      while (i < text.size() && !vettra::IsWhiteSpaceChar(text[i])) ++i;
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
  static const Corpus corpus = [] {
    Corpus c = LoadCorpus();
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
      TNxLWord word = corpus.words[i];
      const char16_t* s = text.data() + word.FPos;
      uint16_t flags;
      vettra::ComputeCharFlags(s, s + word.FLen, flags, &kOwner);
      word.SetFlags(text);
      sum += flags + word.FFlags + word.FClass;
    }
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
