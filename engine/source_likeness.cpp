#include "engine/source_likeness.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/char_flags.h"

namespace vettra {

namespace {

// Longer words are compared only for being the same: no name of a program is that long.
constexpr size_t kMaxCompared = 63;

}  // namespace

size_t BoundedEditDistance(std::u16string_view a, std::u16string_view b, size_t aLimit) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > aLimit) return aLimit + 1;
  if (b.size() > kMaxCompared) return a == b ? 0 : aLimit + 1;
  // Three rows of the table, on the stack: the row before the last is needed for swaps.
  std::array<uint8_t, kMaxCompared + 1> before{}, last{}, row{};
  for (size_t j = 0; j <= b.size(); ++j) last[j] = static_cast<uint8_t>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<uint8_t>(i);
    size_t rowMin = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      size_t best =
          std::min({static_cast<size_t>(last[j]) + 1, static_cast<size_t>(row[j - 1]) + 1, change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        best = std::min(best, static_cast<size_t>(before[j - 2]) + 1);
      row[j] = static_cast<uint8_t>(best);
      rowMin = std::min(rowMin, best);
    }
    if (rowMin > aLimit) return aLimit + 1;
    before = last;
    last = row;
  }
  return std::min(static_cast<size_t>(last[b.size()]), aLimit + 1);
}

TSourceLikeness LikenessToSource(std::u16string_view aWordLower, std::u16string_view aSourceLower) {
  const size_t limit = aWordLower.size() <= 4 ? 1 : 2;
  bool near = false;
  const bool same = AnyWordOf(aSourceLower, [&](std::u16string_view aWord) {
    // The word itself, and without a plural ending.
    std::u16string_view forms[3] = {aWord, {}, {}};
    if (aWord.size() > 1 && aWord.back() == u's') forms[1] = aWord.substr(0, aWord.size() - 1);
    if (aWord.size() > 2 && aWord.ends_with(u"es")) forms[2] = aWord.substr(0, aWord.size() - 2);
    for (const std::u16string_view form : forms) {
      if (form.empty()) continue;
      if (form == aWordLower) return true;
      if (!near && BoundedEditDistance(aWordLower, form, limit) <= limit) near = true;
    }
    return false;
  });
  if (same) return TSourceLikeness::kSame;
  return near ? TSourceLikeness::kNearMiss : TSourceLikeness::kUnlike;
}

}  // namespace vettra
