#pragma once

// A checker for the QA function's own tests: it reports, in target order, every space-separated
// word of the target that is in its set of unknown words, and records how it was driven. With
// threads set, a check run checks each segment on one of that many threads as it arrives, as the
// real checker does with its batches.

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/parallel.h"
#include "model/speller.h"

namespace vettra::testing {

class FakeSpeller : public IVtSpeller {
 public:
  explicit FakeSpeller(std::set<std::u16string> aUnknown) : unknown(std::move(aUnknown)) {}

  bool Enabled() override { return enabled; }
  int32_t Check(const TSegmentData& aSegment, TVtSpellerOptions aOptions, int32_t& aTotalWords,
                const std::function<void(const std::u16string&)>& aProc) override {
    {
      const std::lock_guard guard(lock);
      optionsSeen.push_back(aOptions);
    }
    if (delayPerSegment.count() > 0) std::this_thread::sleep_for(delayPerSegment);
    aTotalWords = 0;
    int32_t found = 0;
    const std::u16string& text = aSegment.Target();
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(u' ', start);
      if (end == std::u16string::npos) end = text.size();
      std::u16string word = text.substr(start, end - start);
      if (!word.empty()) {
        ++aTotalWords;
        if (word == throwOn) throw std::runtime_error("checker failed");
        if (unknown.count(word)) {
          aProc(word);
          ++found;
        }
      }
      start = end + 1;
    }
    return found;
  }
  int32_t GetSuggestions(const std::u16string&, TStringArray& aSuggestions) override {
    aSuggestions.clear();
    return 0;
  }
  std::u16string DictionaryProblem() override { return dictionaryProblem; }
  void ReloadSpecialWords() override {
    ++reloads;
    if (throwOnReload) throw std::runtime_error("addendum file unreadable");
  }

  bool LoadingAhead() override { return loadingPolls > 0 && loadingPolls-- > 0; }
  std::unique_ptr<IVtCheckRun> StartCheck(TVtSpellerOptions aOptions) override {
    if (threads == 0) return IVtSpeller::StartCheck(aOptions);
    return std::make_unique<ThreadedRun>(*this, aOptions);
  }

  std::set<std::u16string> unknown;
  size_t threads = 0;
  int loadingPolls = 0;  // LoadingAhead answers yes this many times
  std::chrono::milliseconds delayPerSegment{0};
  bool enabled = true;
  std::u16string throwOn;
  bool throwOnReload = false;
  std::u16string dictionaryProblem;
  int reloads = 0;
  std::vector<TVtSpellerOptions> optionsSeen;  // under the lock
  std::mutex lock;

 private:
  using Found = std::vector<std::pair<const TSegmentData*, std::u16string>>;
  struct NoState {};
  class ThreadedRun : public IVtCheckRun {
   public:
    ThreadedRun(FakeSpeller& aSpeller, TVtSpellerOptions aOptions)
        : stream(aSpeller.threads, [&aSpeller, aOptions](NoState&, const TSegmentData*& aSegment) {
            Found found;
            int32_t total = 0;
            aSpeller.Check(*aSegment, aOptions, total, [&](const std::u16string& aWord) {
              found.emplace_back(aSegment, aWord);
            });
            return found;
          }) {}
    void Add(const TSegmentData& aSegment) override { stream.Add(&aSegment); }
    void Finish(const TSegmentReportProc& aProc) override {
      stream.Finish([&](const Found& aFound) {
        for (const auto& [segment, word] : aFound) aProc(*segment, word);
      });
    }

   private:
    TInOrderStream<NoState, const TSegmentData*, Found> stream;
  };
};

}  // namespace vettra::testing
