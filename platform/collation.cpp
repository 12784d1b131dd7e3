#include "platform/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <string_view>

#include "common/norlith_error.h"

namespace vettra::platform {

namespace {
// The user's default locale comes from the environment (LC_ALL, LC_COLLATE, LANG). The C and
// POSIX locales name no language, and ICU's tailoring for them is plain code-point order for
// ASCII ("Z" before "a"), which is nobody's locale-aware order: they get the language-neutral
// root collation instead.
icu::Locale UserCollationLocale() {
  const icu::Locale& locale = icu::Locale::getDefault();
  if (std::string_view(locale.getVariant()) == "POSIX") return icu::Locale::getRoot();
  return locale;
}

const icu::Collator& UserCollator() {
  static const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(UserCollationLocale(), status));
    if (U_FAILURE(status) || !c) {
      status = U_ZERO_ERROR;
      c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !c) throw ENorlith("No collation is available");
    c->setStrength(icu::Collator::TERTIARY);
    return c;
  }();
  return *collator;
}
}  // namespace

int CollateCompare(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = UserCollator().compare(
      reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
      reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()), status);
  return static_cast<int>(result);
}

std::string CollationSortKey(std::u16string_view text) {
  const icu::Collator& collator = UserCollator();
  const auto* units = reinterpret_cast<const UChar*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::string key(text.size() * 4 + 16, '\0');
  int32_t needed = collator.getSortKey(units, length, reinterpret_cast<uint8_t*>(key.data()),
                                       static_cast<int32_t>(key.size()));
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(needed);
    needed = collator.getSortKey(units, length, reinterpret_cast<uint8_t*>(key.data()),
                                 static_cast<int32_t>(key.size()));
  }
  key.resize(needed > 0 ? needed - 1 : 0);  // without the terminating zero byte
  return key;
}

}  // namespace vettra::platform
