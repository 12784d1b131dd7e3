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

// The locale whose order the comparison follows, as the C library picks the collating locale:
// LC_ALL, else LC_COLLATE, else LANG ("bg_BG.UTF-8" gives "bg_BG"). Empty for the language-
// neutral order (none set, or the C and POSIX locales).
std::string CollationLocaleName();

// Builds the collator again from the environment at its next use (tests; not while another
// thread compares).
void ResetCollator();

}  // namespace vettra::platform
