#pragma once

// A project's word list, which knows Bulgarian forms where the addendum files match exactly: a
// lower-case word also takes its Capitalised and UPPERCASE forms, `word/model` takes every form
// that the dictionary gives the model word, and a word with a capital stays as written.

#include <string>
#include <string_view>
#include <vector>

#include "engine/hun_spell.h"

namespace vettra {

struct TProjectWords {
  // The entries matched as written, as the special-word list reads them (UTF-16, one a line).
  std::u16string SpecialWords;
  // The words the dictionary takes: the lower-case words and the `word/model` pairs.
  std::vector<THunSpell::TAddition> Additions;
};

// Adds the entries of one list (its lines, # comments) to aWords.
void ParseProjectWords(std::u16string_view aText, TProjectWords& aWords);

}  // namespace vettra
