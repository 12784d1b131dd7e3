/*
 * Takes the grouping separator from ICU's default locale on each call, with a comma when ICU
 * fails, and formats whole numbers with it.
 */
#include "platform/number_locale.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace vettra {

std::u16string LocaleThousandsSeparator() {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(icu::Locale::getDefault(), status);
  if (U_FAILURE(status)) return u",";
  // Refers into symbols, so the text is copied out before that goes.
  const icu::UnicodeString& separator =
      symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  return std::u16string(reinterpret_cast<const char16_t*>(separator.getBuffer()),
                        static_cast<std::size_t>(separator.length()));
}

std::u16string FormatNumber(int64_t aValue) {
  return FormatThousands(aValue, LocaleThousandsSeparator());
}

}  // namespace vettra
