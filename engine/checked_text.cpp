/*
 * Builds a cleaned copy of the target for checking, with maps that lead back to the original.
 * Prepare looks for the first real change, copies what stands before it and rewrites the rest unit
 * by unit, while FOrigin, FStart and FJoins are filled alongside FText. AsWritten and JoinIn read
 * those maps, so they need a Prepare that returned true, and AsWritten needs the same target
 * again.
 */
#include "engine/checked_text.h"

#include "engine/char_flags.h"

namespace vettra {

namespace {

bool IsCyrillicLetter(char16_t c) {
  return c >= u'\u0400' && c <= u'\u04FF' && IsLetterChar(c);
}

// The letters on both sides of a marker hold a Cyrillic one: identifiers such as `file_name`
// keep their underscore.
bool InCyrillicWord(std::u16string_view aText, size_t aMarker) {
  for (size_t i = aMarker; i > 0 && IsLetterChar(aText[i - 1]); --i)
    if (IsCyrillicLetter(aText[i - 1])) return true;
  for (size_t i = aMarker + 1; i < aText.size() && IsLetterChar(aText[i]); ++i)
    if (IsCyrillicLetter(aText[i])) return true;
  return false;
}

// One marker before a letter, not doubled (`&&` and `__` stand for the character itself).
bool IsSingleMarkerBeforeLetter(std::u16string_view aText, size_t aAt) {
  const char16_t m = aText[aAt];
  // Looking both ways rejects a doubled marker: in "&&Ф" the first sign fails on its right
  // neighbour, the second on its left.
  return aAt + 1 < aText.size() && aText[aAt + 1] != m && IsLetterChar(aText[aAt + 1]) &&
         (aAt == 0 || aText[aAt - 1] != m);
}

}  // namespace

bool TCheckedText::MarksAccessKey(std::u16string_view aSource, char16_t aMarker) {
  for (size_t i = 0; i < aSource.size(); ++i) {
    if (aSource[i] != aMarker) continue;
    if (i + 1 < aSource.size() && aSource[i + 1] == aMarker) {
      ++i;
    } else if (IsSingleMarkerBeforeLetter(aSource, i)) {
      return true;
    }
  }
  return false;
}

bool TCheckedText::Prepare(std::u16string_view aSource, std::u16string_view aTarget,
                           char16_t aMarker) {
  FChanged = false;
  auto mayChange = [aMarker](char16_t c) {
    return c == u'_' || c == u'&' || c == kSoftHyphen || IsZeroWidth(c) ||
           (aMarker != 0 && c == aMarker);
  };
  size_t first = 0;
  while (first < aTarget.size() && !mayChange(aTarget[first])) ++first;
  if (first == aTarget.size()) return false;

  // An underscore counts only when it is the named marker or the source uses it as one; "&" counts
  // without that. Either is taken out only inside a word with a Cyrillic letter.
  const bool underscore = aMarker == u'_' || MarksAccessKey(aSource, u'_');
  auto isMarker = [&](char16_t c) {
    return c == u'&' || (c == u'_' && underscore) || (aMarker != 0 && c == aMarker);
  };
  // Until the first change every character stays, and no marker has been taken out: the loop
  // below starts there.
  auto changes = [&](size_t at) {
    const char16_t c = aTarget[at];
    return IsZeroWidth(c) || c == kSoftHyphen ||
           (isMarker(c) && IsSingleMarkerBeforeLetter(aTarget, at) && InCyrillicWord(aTarget, at));
  };
  while (first < aTarget.size() && !(mayChange(aTarget[first]) && changes(first))) ++first;
  if (first == aTarget.size()) return false;

  FText.assign(aTarget.substr(0, first));
  FOrigin.resize(first);
  FStart.resize(first);
  for (size_t i = 0; i < first; ++i) FOrigin[i] = FStart[i] = static_cast<int32_t>(i);
  FJoins.clear();
  FText.reserve(aTarget.size());
  FOrigin.reserve(aTarget.size() + 1);
  FStart.reserve(aTarget.size() + 1);
  int32_t wordStart = -1;     // a marker taken out before the first letter of a word
  bool markerInWord = false;  // one marker a word
  auto keep = [&](char16_t c, size_t at) {
    FText.push_back(c);
    FOrigin.push_back(static_cast<int32_t>(at));
    // For "_Отваряне" the letter О gets origin 1 but start 0, so the reported word begins at the
    // marker.
    FStart.push_back(wordStart >= 0 ? wordStart : static_cast<int32_t>(at));
    wordStart = -1;
    if (!IsLetterChar(c)) markerInWord = false;
  };

  for (size_t i = first; i < aTarget.size(); ++i) {
    const char16_t c = aTarget[i];
    if (IsZeroWidth(c)) {
      keep(u' ', i);
      FChanged = true;
    } else if (c == kSoftHyphen) {
      const bool inside = i > 0 && i + 1 < aTarget.size() && IsLetterChar(aTarget[i - 1]) &&
                          IsLetterChar(aTarget[i + 1]);
      // Between two letters the hyphen vanishes and the word closes up; elsewhere a blank takes
      // its place, so the neighbours are not glued together.
      if (!inside) keep(u' ', i);
      FChanged = true;
    } else if (isMarker(c) && !markerInWord && IsSingleMarkerBeforeLetter(aTarget, i) &&
               InCyrillicWord(aTarget, i)) {
      markerInWord = true;
      // A marker before the first letter is remembered for FStart. In "прозоре&ц" seven units are
      // already kept, so the marker becomes join 7, the position of ц.
      if (FText.empty() || !IsLetterChar(FText.back()))
        wordStart = static_cast<int32_t>(i);
      else
        FJoins.push_back(static_cast<int32_t>(FText.size()));
      FChanged = true;
    } else {
      keep(c, i);
    }
  }
  FOrigin.push_back(static_cast<int32_t>(aTarget.size()));
  FStart.push_back(static_cast<int32_t>(aTarget.size()));
  return FChanged;
}

int32_t TCheckedText::JoinIn(int32_t aPos, int32_t aLen) const {
  // A join at aPos itself does not count, since its marker stood before the slice and not inside
  // it.
  for (const int32_t join : FJoins)
    if (join > aPos && join < aPos + aLen) return join;
  return -1;
}

std::u16string_view TCheckedText::AsWritten(std::u16string_view aTarget, int32_t aPos,
                                            int32_t aLen) const {
  if (aLen <= 0) return {};
  const auto begin = static_cast<size_t>(FStart[static_cast<size_t>(aPos)]);
  // The end is the last unit's own place plus one, not the place of the next unit, so a marker
  // taken out just after the slice stays outside, while soft hyphens within it are included.
  const auto end = static_cast<size_t>(FOrigin[static_cast<size_t>(aPos + aLen - 1)]) + 1;
  return aTarget.substr(begin, end - begin);
}

}  // namespace vettra
