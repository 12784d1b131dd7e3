#pragma once

// UPPERCASE Cyrillic words that translate a placeholder of command-line help: where the source
// writes `--domain=TEXTDOMAIN`, `[.[PREC]]` or `--context REGEXP`, the target writes
// `--domain=ОБЛАСТТЕКСТ`, `[.[ТЧНС]]`, `--context РЕГИЗР`, and then uses the word in its prose.

#include <cstddef>
#include <string_view>

namespace vettra {

// Some whole-word instance of aWord in aTarget stands where the source has an UPPERCASE Latin
// word of two letters or more in the same frame: in a blank-free run of the same shape holding
// =, [, ], {, }, < or > (the letters of each word taken as one), or as the argument of an option
// the source gives an UPPERCASE argument.
bool StandsForSourcePlaceholder(std::u16string_view aWord, std::u16string_view aTarget,
                                std::u16string_view aSource);

}  // namespace vettra
