#pragma once

// Whole numbers as the windows show them: digits in groups of three with a given thousands
// separator (platform/number_locale.h gives the user's).

#include <cstdint>
#include <string>
#include <string_view>

namespace vettra {

std::u16string FormatThousands(int64_t aValue, std::u16string_view aSeparator);

}  // namespace vettra
