/*
 * Orders UTF-16 text by the user's locale through one ICU collator shared by all callers. The
 * collator is built from the environment at its first use, and both the direct comparison and the
 * sort keys go through it, which is why their orders agree. An atomic pointer gives quick access
 * once it exists, while a mutex guards building and dropping it. A reset destroys the object, so
 * no comparison may be running then.
 */
#include "platform/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/norlith_error.h"

namespace vettra::platform {

namespace {
std::unique_ptr<icu::Collator> MakeCollator() {
  // The C and POSIX locales name no language, and ICU's tailoring for them is plain code-point
  // order for ASCII ("Z" before "a"), which is nobody's locale-aware order: they get the
  // language-neutral root collation instead.
  const std::string name = CollationLocaleName();
  const icu::Locale locale = name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
  // The status must be cleared before the second attempt, since ICU functions return at once when
  // handed a failure code.
  if (U_FAILURE(status) || !c) {
    status = U_ZERO_ERROR;
    c.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  if (U_FAILURE(status) || !c) throw ENorlith("No collation is available");
  c->setStrength(icu::Collator::TERTIARY);
  return c;
}

std::mutex collatorMutex;
std::unique_ptr<icu::Collator> collatorOwner;
std::atomic<const icu::Collator*> collator{nullptr};

const icu::Collator& UserCollator() {
  // The acquire load pairs with the release store below: a thread that sees the pointer also sees
  // the finished collator, and needs no lock.
  if (const icu::Collator* c = collator.load(std::memory_order_acquire)) return *c;
  std::lock_guard lock(collatorMutex);
  // Checked again under the lock, as another thread may have built it while this one waited.
  if (!collatorOwner) {
    collatorOwner = MakeCollator();
    collator.store(collatorOwner.get(), std::memory_order_release);
  }
  return *collatorOwner;
}
}  // namespace

std::string CollationLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view name(value);
    // "C.UTF-8" becomes "C" and so meets the test below; "de_DE@euro" becomes "de_DE".
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    return std::string(name);
  }
  return {};
}

void ResetCollator() {
  std::lock_guard lock(collatorMutex);
  // Cleared before the owner, so that a later caller cannot pick up a pointer to the destroyed
  // collator.
  collator.store(nullptr);
  collatorOwner.reset();
}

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
  // ICU returns the full size needed even when the buffer is too small, so one retry is enough.
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(needed);
    needed = collator.getSortKey(units, length, reinterpret_cast<uint8_t*>(key.data()),
                                 static_cast<int32_t>(key.size()));
  }
  key.resize(needed > 0 ? needed - 1 : 0);  // without the terminating zero byte
  return key;
}

}  // namespace vettra::platform
