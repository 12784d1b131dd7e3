#pragma once

// Locale-aware, case-sensitive comparison in the user's default locale (tertiary strength),
// the stand-in for the platform's standard string comparison with no flags.

#include <string>
#include <string_view>

namespace vettra::platform {

// < 0, 0 or > 0.
int CollateCompare(std::u16string_view a, std::u16string_view b);

// A byte string whose plain byte comparison orders as CollateCompare does; compute it once per
// key where many comparisons follow.
std::string CollationSortKey(std::u16string_view text);

}  // namespace vettra::platform
