#pragma once

// Sets ICU's default locale for the scope, so that collation orders and thousands separators
// are known.

#include <unicode/locid.h>

namespace vettra::testing {

class ScopedIcuLocale {
 public:
  explicit ScopedIcuLocale(const char* aName) : FSaved(icu::Locale::getDefault()) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(aName), status);
  }
  ~ScopedIcuLocale() {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(FSaved, status);
  }

 private:
  icu::Locale FSaved;
};

}  // namespace vettra::testing
