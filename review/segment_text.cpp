/*
 * Prepares segment texts for display and finds words in them. Both ShownSegmentText overloads rest
 * on Strip, a single pass that drops the markup and can record where each original position lands.
 * WholeWordOccurrences is independent of them: it searches lowercased copies of the text it is
 * given and returns starts and lengths.
 */
#include "review/segment_text.h"

#include "platform/text.h"
#include "platform/whole_word.h"

namespace vettra {
namespace {

constexpr std::u16string_view kOpen = u"<ut>";
constexpr std::u16string_view kClose = u"</ut>";

bool StartsAt(std::u16string_view aText, std::size_t aPos, std::u16string_view aWhat) {
  return aText.compare(aPos, aWhat.size(), aWhat) == 0;
}

std::u16string Strip(std::u16string_view aText, std::vector<int32_t>* aShownPositions) {
  std::u16string out;
  out.reserve(aText.size());
  if (aShownPositions) {
    aShownPositions->clear();
    aShownPositions->reserve(aText.size() + 1);
  }
  // Records aCount source positions at the current output length. For a<ut>b</ut> the result is
  // ab: position 0 maps to 0, the four of <ut> and the b to 1, the five of </ut> and the end to 2.
  auto skip = [&](std::size_t aCount) {
    if (aShownPositions) aShownPositions->insert(aShownPositions->end(), aCount, out.size());
  };
  bool inSection = false;
  std::size_t p = 0;
  while (p < aText.size()) {
    if (!inSection && StartsAt(aText, p, kOpen)) {
      skip(kOpen.size());
      p += kOpen.size();
      inSection = true;
    } else if (inSection && StartsAt(aText, p, kClose)) {
      skip(kClose.size());
      p += kClose.size();
      inSection = false;
    } else {
      // Recorded before the append, so the character maps to the index it is about to take.
      skip(1);
      out += aText[p++];
    }
  }
  skip(1);  // the end
  return out;
}

}  // namespace

std::u16string ShownSegmentText(std::u16string_view aText) {
  // Without an opening tag nothing can be dropped: a lone </ut> is ordinary text to Strip.
  if (aText.find(kOpen) == std::u16string_view::npos) return std::u16string(aText);
  return Strip(aText, nullptr);
}

std::u16string ShownSegmentText(std::u16string_view aText, std::vector<int32_t>& aShownPositions) {
  return Strip(aText, &aShownPositions);
}

std::vector<TTextRange> WholeWordOccurrences(std::u16string_view aText, std::u16string_view aWord) {
  std::vector<TTextRange> found;
  if (aWord.empty() || aWord.size() > aText.size()) return found;
  const std::u16string text = platform::ToLowerInvariant(aText);
  const std::u16string word = platform::ToLowerInvariant(aWord);
  // Only letters join, as in the checker's source search: the marks show every place the word
  // stands, digits and punctuation touching it or not.
  constexpr auto kJoins = platform::TWordJoins::Letters;
  for (std::size_t p = platform::FindWholeWord(text, word, kJoins); p != std::u16string::npos;
       p = platform::FindWholeWord(text, word, kJoins, p + 1)) {
    found.push_back({static_cast<int32_t>(p), static_cast<int32_t>(word.size())});
  }
  return found;
}

}  // namespace vettra
