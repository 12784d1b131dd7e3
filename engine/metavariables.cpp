#include "engine/metavariables.h"

#include <string>

#include "engine/char_flags.h"
#include "platform/whole_word.h"

namespace vettra {

namespace {

constexpr std::u16string_view kFrameMarks = u"=[]{}<>";

bool IsBlank(char16_t c) {
  return c <= u' ';
}

struct TRun {
  size_t Begin = 0;
  size_t End = 0;
};

// The blank-free run around aPos.
TRun RunAround(std::u16string_view aText, size_t aPos) {
  TRun run{aPos, aPos};
  while (run.Begin > 0 && !IsBlank(aText[run.Begin - 1])) --run.Begin;
  while (run.End < aText.size() && !IsBlank(aText[run.End])) ++run.End;
  return run;
}

// The run with every word as one letter "a"; aSlot gets the index of the word at aWordPos.
std::u16string ShapeOf(std::u16string_view aRun, size_t aWordPos, size_t& aSlot) {
  std::u16string shape;
  size_t slot = 0;
  for (size_t i = 0; i < aRun.size();) {
    if (!IsLetterChar(aRun[i])) {
      shape.push_back(aRun[i++]);
      continue;
    }
    if (i == aWordPos) aSlot = slot;
    while (i < aRun.size() && IsLetterChar(aRun[i])) ++i;
    shape.push_back(u'a');
    ++slot;
  }
  return shape;
}

// The aSlot-th word of aRun.
std::u16string_view WordInSlot(std::u16string_view aRun, size_t aSlot) {
  size_t slot = 0;
  for (size_t i = 0; i < aRun.size();) {
    if (!IsLetterChar(aRun[i])) {
      ++i;
      continue;
    }
    const size_t begin = i;
    while (i < aRun.size() && IsLetterChar(aRun[i])) ++i;
    if (slot++ == aSlot) return aRun.substr(begin, i - begin);
  }
  return {};
}

bool IsUpperLatin(std::u16string_view aWord) {
  if (aWord.size() < 2) return false;
  for (const char16_t c : aWord)
    if (c < u'A' || c > u'Z') return false;
  return true;
}

// -t, --context, -Z,--context: an option, as the run before an argument.
bool IsOption(std::u16string_view aRun) {
  if (aRun.ends_with(u',')) aRun.remove_suffix(1);
  return aRun.size() >= 2 && aRun[0] == u'-' && IsAsciiLetter(aRun.back());
}

// The source holds a run of aShape whose aSlot-th word is an UPPERCASE Latin word, preceded by
// the run aOption when that is not empty.
bool SourceHasFrame(std::u16string_view aSource, std::u16string_view aShape, size_t aSlot,
                    std::u16string_view aOption) {
  std::u16string_view previous;
  for (size_t p = 0; p < aSource.size();) {
    if (IsBlank(aSource[p])) {
      ++p;
      continue;
    }
    const TRun run = RunAround(aSource, p);
    const std::u16string_view text = aSource.substr(run.Begin, run.End - run.Begin);
    p = run.End;
    size_t unused = 0;
    if ((aOption.empty() || previous == aOption) && ShapeOf(text, text.size(), unused) == aShape &&
        IsUpperLatin(WordInSlot(text, aSlot)))
      return true;
    previous = text;
  }
  return false;
}

bool InSourceFrame(std::u16string_view aTarget, size_t aPos, std::u16string_view aSource) {
  const TRun run = RunAround(aTarget, aPos);
  const std::u16string_view text = aTarget.substr(run.Begin, run.End - run.Begin);
  size_t slot = 0;
  const std::u16string shape = ShapeOf(text, aPos - run.Begin, slot);
  if (shape.find_first_of(kFrameMarks) != std::u16string::npos &&
      SourceHasFrame(aSource, shape, slot, {}))
    return true;
  // An option's argument: the run before it is an option the source has too.
  size_t before = run.Begin;
  while (before > 0 && aTarget[before - 1] == u' ') --before;
  if (before == run.Begin || before == 0) return false;
  const TRun option = RunAround(aTarget, before - 1);
  const std::u16string_view optionText = aTarget.substr(option.Begin, option.End - option.Begin);
  return IsOption(optionText) && SourceHasFrame(aSource, shape, slot, optionText);
}

}  // namespace

bool StandsForSourcePlaceholder(std::u16string_view aWord, std::u16string_view aTarget,
                                std::u16string_view aSource) {
  for (size_t at = platform::FindWholeWord(aTarget, aWord, platform::TWordJoins::Letters);
       at != std::u16string_view::npos;
       at = platform::FindWholeWord(aTarget, aWord, platform::TWordJoins::Letters, at + 1)) {
    if (InSourceFrame(aTarget, at, aSource)) return true;
  }
  return false;
}

}  // namespace vettra
