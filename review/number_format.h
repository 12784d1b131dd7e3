#pragma once

// Whole numbers as the windows show them: digits in groups of three with the thousands
// separator of the user's locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace vettra {

std::u16string FormatThousands(int64_t aValue, std::u16string_view aSeparator);

// The grouping separator of the user's default locale (from the environment, as ICU reads it).
std::u16string LocaleThousandsSeparator();

// FormatThousands with the locale's separator.
std::u16string FormatNumber(int64_t aValue);

}  // namespace vettra
