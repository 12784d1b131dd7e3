#include "review/word_list_sample_text.h"

#include <algorithm>
#include <utility>

#include "engine/scripts.h"
#include "platform/text.h"
#include "platform/whole_word.h"

namespace vettra {
namespace {

bool HasUpperLetter(std::u16string_view aText) {
  return std::any_of(aText.begin(), aText.end(),
                     [](char16_t c) { return platform::IsUpperLetter(c); });
}

// The first occurrence of aWord in aText whose neighbours are neither letters nor digits: unlike
// the instance marks, the sample underlines no word that a digit continues ("abc" in "abc1"),
// and it counts words of context the same way.
std::size_t FindWholeWord(std::u16string_view aText, std::u16string_view aWord) {
  return platform::FindWholeWord(aText, aWord, platform::TWordJoins::LettersAndDigits);
}

}  // namespace

TSample BuildSample(std::u16string_view aText, std::u16string_view aWord, int aCellWidth,
                    const std::function<int(std::u16string_view)>& aWidth) {
  TSample sample{std::u16string(aText), 0, 0};
  if (aWord.empty()) return sample;
  // A word in lower case also matches its capitalised occurrences; one with a capital only
  // its own case.
  const std::size_t at = HasUpperLetter(aWord) ? FindWholeWord(aText, aWord)
                                               : FindWholeWord(platform::ToLowerInvariant(aText),
                                                               platform::ToLowerInvariant(aWord));
  if (at == std::u16string_view::npos) return sample;
  sample.Position = static_cast<int32_t>(at) + 1;
  sample.Length = static_cast<int32_t>(aWord.size());
  if (aWidth(aText) < aCellWidth - 16) return sample;

  // A window of k words around the occurrence, narrowed while it does not fit.
  const std::size_t size = aText.size();
  std::size_t left = at;
  std::size_t right = at;
  for (int k = 12;; k -= 2) {
    left = at;
    right = at;
    int words = 0;
    while (words < k && (left > 0 || right < size)) {
      while (left > 0 && !platform::IsAlphaNumeric(aText[left - 1])) --left;
      bool passed = false;
      while (left > 0 && platform::IsAlphaNumeric(aText[left - 1])) {
        --left;
        passed = true;
      }
      if (passed) ++words;
      while (right < size && !platform::IsAlphaNumeric(aText[right])) ++right;
      passed = false;
      while (right < size && platform::IsAlphaNumeric(aText[right])) {
        ++right;
        passed = true;
      }
      if (passed) ++words;
    }
    if (k <= 6 || aWidth(aText.substr(left, right - left)) + 3 < aCellWidth - 8) break;
  }
  std::u16string piece(aText.substr(left, right - left));
  int32_t position = sample.Position - static_cast<int32_t>(left);
  if (left > 0) {
    piece.insert(0, u"...");
    position += 3;
  }
  if (right < size) piece += u"...";
  sample.Text = std::move(piece);
  sample.Position = position;
  return sample;
}

std::u16string TipContentFor(std::u16string_view aWord, const TStringArray& aSuggestions,
                             int32_t aCount) {
  std::u16string lines;
  // A Cyrillic word with Latin letters in it: the letters are named, and the word in Cyrillic
  // letters only comes first.
  const std::vector<std::size_t> latin = LatinLettersOfMixedWord(aWord);
  std::u16string note;
  const std::u16string cyrillic = latin.empty() ? std::u16string() : CyrillicSpelling(aWord);
  if (!latin.empty()) {
    note = u" (Latin letters:";
    for (std::size_t i = 0; i < latin.size(); ++i) {
      const std::string position = std::to_string(latin[i] + 1);
      note += std::u16string(i ? u", " : u" ") + aWord[latin[i]] + u" (" +
              std::u16string(position.begin(), position.end()) + u")";
    }
    note += u")";
  }
  if (!cyrillic.empty()) lines += u"\r\n" + cyrillic;
  const std::size_t n = aCount > 0 ? std::min<std::size_t>(aCount, aSuggestions.size()) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (aSuggestions[i].find(u' ') != std::u16string::npos || aSuggestions[i] == cyrillic) continue;
    lines += u"\r\n" + aSuggestions[i];
  }
  if (lines.empty()) return u"No suggestions for \"" + std::u16string(aWord) + u"\"" + note;
  return u"Suggestions for \"" + std::u16string(aWord) + u"\"" + note + u":" + lines;
}

std::u16string OnOneLine(std::u16string_view aText) {
  std::u16string text(aText);
  for (char16_t& c : text)
    if (c < u' ') c = u' ';
  return text;
}

}  // namespace vettra
