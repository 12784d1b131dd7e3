#pragma once

// Whole numbers with the thousands separator of the user's locale.

#include <cstdint>
#include <string>

#include "base/number_format.h"

namespace vettra {

// The grouping separator of the user's default locale (from the environment, as ICU reads it).
std::u16string LocaleThousandsSeparator();

// FormatThousands with the locale's separator.
std::u16string FormatNumber(int64_t aValue);

}  // namespace vettra
