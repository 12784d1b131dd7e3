#include "base/number_format.h"

#include <algorithm>

namespace vettra {

std::u16string FormatThousands(int64_t aValue, std::u16string_view aSeparator) {
  // Work on the magnitude as unsigned, so the smallest int64 has no overflow.
  uint64_t magnitude =
      aValue < 0 ? 0 - static_cast<uint64_t>(aValue) : static_cast<uint64_t>(aValue);
  std::u16string digits;
  do {
    digits.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  std::u16string text;
  if (aValue < 0) text.push_back(u'-');
  for (std::size_t i = digits.size(); i-- > 0;) {
    text.push_back(digits[i]);
    if (i != 0 && i % 3 == 0) text.append(aSeparator);
  }
  return text;
}

}  // namespace vettra
