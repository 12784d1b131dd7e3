#pragma once

// A checker for the review's tests: every blank-separated token of a target is one unknown
// word, and every token counts as a checked word.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/speller.h"

namespace vettra::testing {

class TFakeSpeller : public IVtSpeller {
 public:
  bool Enabled() override { return enabled; }

  int32_t Check(const TSegmentData& aSegment, TVtSpellerOptions aOptions, int32_t& aTotalWords,
                const std::function<void(const std::u16string&)>& aProc) override {
    ++checks;
    lastOptions = aOptions;
    if (beforeCheck) beforeCheck(checks);
    int32_t found = 0;
    aTotalWords = 0;
    const std::u16string& text = aSegment.Target();
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find(u' ', pos);
      if (end == std::u16string::npos) end = text.size();
      if (end > pos) {
        ++aTotalWords;
        const std::u16string token = text.substr(pos, end - pos);
        if (!excludes || !excludes(token, aOptions)) {
          ++found;
          aProc(token);
        }
      }
      pos = end + 1;
    }
    return found;
  }

  int32_t GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) override {
    aSuggestions.clear();
    return suggest ? suggest(aWord, aSuggestions) : 0;
  }

  // Suggests on the caller's thread with `suggest`, which must not touch shared state.
  std::unique_ptr<IVtSuggester> CreateSuggester() override {
    class TSuggester : public IVtSuggester {
     public:
      explicit TSuggester(TSuggest aSuggest) : FSuggest(std::move(aSuggest)) {}
      int32_t GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) override {
        aSuggestions.clear();
        return FSuggest ? FSuggest(aWord, aSuggestions) : 0;
      }

     private:
      TSuggest FSuggest;
    };
    return std::make_unique<TSuggester>(suggest);
  }

  void ReloadSpecialWords() override { ++reloads; }

  // Tokens that the options given leave out, as an exclusion option of the checker does.
  std::function<bool(const std::u16string&, TVtSpellerOptions)> excludes;
  using TSuggest = std::function<int32_t(const std::u16string&, TStringArray&)>;
  TSuggest suggest;
  bool enabled = true;
  int checks = 0;
  int reloads = 0;
  TVtSpellerOptions lastOptions;
  // Called before each check with its 1-based number.
  std::function<void(int)> beforeCheck;
};

}  // namespace vettra::testing
