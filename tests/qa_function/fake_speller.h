#pragma once

// A checker for the QA function's own tests: it reports, in target order, every space-separated
// word of the target that is in its set of unknown words, and records how it was driven.

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/speller.h"

namespace vettra::testing {

class FakeSpeller : public IVtSpeller {
 public:
  explicit FakeSpeller(std::set<std::u16string> aUnknown) : unknown(std::move(aUnknown)) {}

  bool Enabled() override { return enabled; }
  int32_t Check(const TSegmentData& aSegment, TVtSpellerOptions aOptions, int32_t& aTotalWords,
                const std::function<void(const std::u16string&)>& aProc) override {
    optionsSeen.push_back(aOptions);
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

  std::set<std::u16string> unknown;
  bool enabled = true;
  std::u16string throwOn;
  bool throwOnReload = false;
  std::u16string dictionaryProblem;
  int reloads = 0;
  std::vector<TVtSpellerOptions> optionsSeen;
};

}  // namespace vettra::testing
