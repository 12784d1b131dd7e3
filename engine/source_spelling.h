#pragma once

// Cyrillic words that spell a Latin word of the source: translators write names and placeholders
// in Bulgarian letters (Бруно for Bruno, Дрепер for Drepper, УРЛ for URL, ДИР for DIR). Such a
// word is no misspelling when it spells a source word letter for letter; a typo in it spells none.

#include <string_view>

namespace vettra {

// aCyrillicLower (lower-case Cyrillic letters) spells a whole Latin word of aSourceLower (lower
// case), or that word without a plural -s, by the usual Bulgarian transliteration, a doubled
// Latin letter written once; perhaps with a Bulgarian ending after it (копроцеса), or with a
// Bulgarian suffix for the English one (фрагментация for fragmentation).
bool SpellsSourceWord(std::u16string_view aCyrillicLower, std::u16string_view aSourceLower);

}  // namespace vettra
