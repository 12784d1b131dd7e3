#include "host/word_marks.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "host/placeholders.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

// Not platform::FindWholeWord's rule: a reported word is marked as the checker cut it, so a
// stress mark (U+0301) is part of the word as letters and digits are, and a mark falls back to a
// piece of a longer word when the file holds the word only so.
bool IsWordChar(char16_t c) {
  return platform::IsLetter(c) || platform::IsDecimalDigit(c) || c == u'\u0301';
}

// The spelling's key as the word lists make it: lower case when it holds a lower-case letter.
bool IsKeyOf(std::u16string_view spelling, std::u16string_view key) {
  bool lower = std::any_of(spelling.begin(), spelling.end(), platform::IsLowerLetter);
  return lower ? platform::ToLowerInvariant(spelling) == key : spelling == key;
}

// Kinds of place, in order of preference.
enum TKind : size_t { kKeyedWhole, kKeyedPart, kOtherWhole, kOtherPart, kKinds };

size_t KindOf(bool keyed, bool whole) {
  return (keyed ? kKeyedWhole : kOtherWhole) + (whole ? 0 : 1);
}

// Whether places are clear of the excluded ranges. Places are asked about in ascending order, so
// the ranges are read once, however many places there are.
class TFreeCursor {
 public:
  explicit TFreeCursor(const std::vector<std::pair<uint32_t, uint32_t>>& ranges)
      : ranges_(ranges) {}
  bool IsFree(size_t begin, size_t end) {
    while (next_ < ranges_.size() && ranges_[next_].second <= begin) ++next_;
    return next_ == ranges_.size() || ranges_[next_].first >= end;
  }

 private:
  const std::vector<std::pair<uint32_t, uint32_t>>& ranges_;
  size_t next_ = 0;
};

}  // namespace

// One reported spelling of the segment and the places found for it, by kind. No kind keeps more
// places than the spelling has results.
struct TWordFinder::TPlaces {
  std::u16string_view Word;
  std::u16string Needle;  // lowered
  size_t Wanted = 0;
  bool OnlyWordChars = false;
  std::array<std::vector<uint32_t>, kKinds> Kinds;

  void Add(size_t kind, size_t at) {
    if (Kinds[kind].size() < Wanted) Kinds[kind].push_back(static_cast<uint32_t>(at));
  }
};

TWordFinder::TWordFinder(const TSegment& segment) {
  // The target's file text in UTF-16, with the ranges no word can stand in.
  const std::string& text = segment.Target.Text;
  std::vector<std::pair<uint32_t, uint32_t>> excluded;  // in bytes
  for (const TMarkup& m : segment.Target.Markup) excluded.emplace_back(m.Begin, m.End);
  for (TSpan span : DecideProtection(segment).Target) excluded.emplace_back(span.Begin, span.End);
  std::sort(excluded.begin(), excluded.end());
  uint32_t p = 0;
  for (auto [begin, end] : excluded) {
    if (begin < p) begin = p;
    if (end < begin) continue;
    text_ += platform::Utf8ToUtf16(std::string_view(text).substr(p, begin - p));
    auto from = static_cast<uint32_t>(text_.size());
    text_ += platform::Utf8ToUtf16(std::string_view(text).substr(begin, end - begin));
    excluded_.emplace_back(from, static_cast<uint32_t>(text_.size()));
    p = end;
  }
  if (p < text.size()) text_ += platform::Utf8ToUtf16(std::string_view(text).substr(p));
  lowered_ = platform::ToLowerInvariant(text_);
}

std::vector<TMark> TWordFinder::Mark(const std::vector<std::u16string_view>& words) const {
  // Each spelling once, with the number of its results; each result knows which of them it is.
  std::vector<TPlaces> places;
  std::unordered_map<std::u16string_view, size_t> bySpelling;
  std::vector<std::pair<size_t, size_t>> which(words.size());  // spelling, its n-th result
  for (size_t i = 0; i < words.size(); ++i) {
    auto [it, added] = bySpelling.try_emplace(words[i], places.size());
    if (added) places.emplace_back().Word = words[i];
    which[i] = {it->second, places[it->second].Wanted++};
  }

  // Whole words are the maximal runs of word characters: one pass finds them for every spelling
  // made of word characters only.
  std::unordered_map<std::u16string_view, std::vector<size_t>> byNeedle;
  for (size_t k = 0; k < places.size(); ++k) {
    TPlaces& word = places[k];
    word.Needle = platform::ToLowerInvariant(word.Word);
    word.OnlyWordChars =
        !word.Needle.empty() && std::all_of(word.Needle.begin(), word.Needle.end(), IsWordChar);
    if (word.OnlyWordChars) byNeedle[word.Needle].push_back(k);
  }
  if (!byNeedle.empty()) {
    const std::u16string_view text(lowered_);
    TFreeCursor free(excluded_);
    for (size_t begin = 0; begin < text.size();) {
      if (!IsWordChar(text[begin])) {
        ++begin;
        continue;
      }
      size_t end = begin;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      auto it = byNeedle.find(text.substr(begin, end - begin));
      if (it != byNeedle.end() && free.IsFree(begin, end)) {
        const std::u16string_view spelling = std::u16string_view(text_).substr(begin, end - begin);
        for (size_t k : it->second)
          places[k].Add(KindOf(IsKeyOf(spelling, places[k].Word), true), begin);
      }
      begin = end;
    }
  }
  // The rest only when no keyed whole word was found.
  for (TPlaces& word : places)
    if (word.Kinds[kKeyedWhole].empty() && !word.Needle.empty()) ScanForParts(word);

  std::vector<TMark> marks(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    const TPlaces& word = places[which[i].first];
    for (const std::vector<uint32_t>& kind : word.Kinds) {
      if (kind.empty()) continue;
      marks[i] = {true, kind[std::min(which[i].second, kind.size() - 1)],
                  static_cast<uint32_t>(word.Needle.size())};
      break;
    }
  }
  return marks;
}

// Every place of the spelling in one pass, leaving out the whole words the run pass has found.
// Places follow each other without overlapping; the pass ends once the preferred kind has a place
// for every result.
void TWordFinder::ScanForParts(TPlaces& word) const {
  const std::u16string_view text(lowered_);
  const size_t length = word.Needle.size();
  const size_t preferred = word.OnlyWordChars ? kKeyedPart : kKeyedWhole;
  TFreeCursor free(excluded_);
  for (size_t at = text.find(word.Needle); at != std::u16string_view::npos;) {
    const size_t end = at + length;
    if (!free.IsFree(at, end)) {
      at = text.find(word.Needle, at + 1);
      continue;
    }
    const bool whole =
        (at == 0 || !IsWordChar(text[at - 1])) && (end == text.size() || !IsWordChar(text[end]));
    if (!(whole && word.OnlyWordChars)) {
      const bool keyed = IsKeyOf(std::u16string_view(text_).substr(at, length), word.Word);
      word.Add(KindOf(keyed, whole), at);
    }
    if (word.Kinds[preferred].size() == word.Wanted) break;
    at = text.find(word.Needle, end);
  }
}

TMark FindWord(const TSegment& segment, std::u16string_view word, size_t occurrence) {
  return TWordFinder(segment).Mark(std::vector<std::u16string_view>(occurrence + 1, word)).back();
}

}  // namespace vettra::host
