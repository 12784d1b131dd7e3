/*
 * Converts between bytes in a named code page and UTF-16 through ICU. Each CodePage opens its
 * converter on construction and uses it for both directions, while FirstInvalid opens a stricter
 * one for the call. One shared CodePage for the user's ANSI encoding is made on first use and kept
 * until it is reset. Byte order marks take precedence over that page when text of unknown encoding
 * is decoded.
 */
#include "platform/codepage.h"

#include <langinfo.h>
#include <locale.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "base/norlith_error.h"
#include "platform/text.h"

namespace vettra::platform {

struct CodePage::Converter {
  UConverter* handle = nullptr;
  // The handle is null when the CodePage constructor throws after a failed open, as this member is
  // destroyed then too.
  ~Converter() {
    if (handle) ucnv_close(handle);
  }
};

namespace {
// Compares ICU's canonical name, not the spelling given, so that an alias of UTF-8 counts as well.
bool IsUtf8Name(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  const char* canonical = ucnv_getCanonicalName(std::string(name).c_str(), "", &status);
  if (U_FAILURE(status) || !canonical) return false;
  return std::string_view(canonical) == "UTF-8";
}
}  // namespace

CodePage::CodePage(std::string_view name) : name_(name), converter_(std::make_unique<Converter>()) {
  UErrorCode status = U_ZERO_ERROR;
  converter_->handle = ucnv_open(name_.c_str(), &status);
  if (U_FAILURE(status) || !converter_->handle)
    throw ENorlith("Unknown code page \"" + name_ + "\"");
  if (!IsUtf8Name(name_)) {
    // The Windows conversions put '?' for what a code page cannot hold.
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter_->handle, "?", 1, &status);
  }
}

CodePage::~CodePage() = default;

// Offset of the first byte sequence that does not convert, npos when all do, and 0 when no
// converter can be opened. The separate converter keeps the stop callback out of ToUtf16, which
// substitutes bad bytes and goes on.
size_t CodePage::FirstInvalid(std::string_view bytes) const {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* strict = ucnv_open(name_.c_str(), &status);
  if (U_FAILURE(status) || !strict) return 0;
  ucnv_setToUCallBack(strict, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  const char* source = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  UChar chunk[4096];
  size_t invalid = std::string_view::npos;
  while (U_SUCCESS(status)) {
    UChar* target = chunk;
    // The whole input is passed at once, so flush is true from the first call: a sequence cut off
    // at the end is then an error, not a wait for more bytes.
    ucnv_toUnicode(strict, &target, chunk + 4096, &source, end, nullptr, /*flush=*/true, &status);
    // Only the chunk is full. Its text is thrown away, and the next pass goes on from where source
    // now stands.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      status = U_ZERO_ERROR;
      continue;
    }
    if (U_FAILURE(status)) {
      char bad[32];
      int8_t length = sizeof bad;
      UErrorCode ignored = U_ZERO_ERROR;
      ucnv_getInvalidChars(strict, bad, &length, &ignored);
      // ICU has already moved source past the bad bytes, so their length is taken off. For
      // "ab\xFFc" in UTF-8 source stands at 3, the length is 1 and the result is 2.
      invalid = static_cast<size_t>(source - bytes.data()) - (U_SUCCESS(ignored) ? length : 0);
    }
    break;
  }
  ucnv_close(strict);
  return invalid;
}

bool CodePage::IsAsciiCompatible() const {
  // Turns away encodings with wider units, such as UTF-16. The round below then finds single-byte
  // pages that place the letters elsewhere, such as EBCDIC.
  if (ucnv_getMinCharSize(converter_->handle) != 1) return false;
  std::string ascii = "\t\n\r";
  for (char c = ' '; c < 0x7F; ++c) ascii += c;
  const std::u16string text = ToUtf16(ascii);
  return text.size() == ascii.size() && std::equal(text.begin(), text.end(), ascii.begin());
}

bool CodePage::Exists(std::string_view name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* handle = ucnv_open(std::string(name).c_str(), &status);
  if (handle) ucnv_close(handle);
  return U_SUCCESS(status) && handle;
}

std::u16string CodePage::ToUtf16(std::string_view bytes) const {
  if (bytes.empty()) return {};
  // One unit per byte is enough for every code page but the rare ones that map a byte to a
  // surrogate pair; preflight once when it is not.
  std::u16string out(bytes.size() * 2, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(converter_->handle, reinterpret_cast<UChar*>(out.data()),
                                 static_cast<int32_t>(out.size()), bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &status);
  // On overflow ICU still returns the full length needed, so the second call fits. The status must
  // be cleared first, since ICU functions do nothing when handed a failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(length);
    status = U_ZERO_ERROR;
    length = ucnv_toUChars(converter_->handle, reinterpret_cast<UChar*>(out.data()),
                           static_cast<int32_t>(out.size()), bytes.data(),
                           static_cast<int32_t>(bytes.size()), &status);
  }
  if (U_FAILURE(status)) return {};
  out.resize(length);
  return out;
}

std::string CodePage::FromUtf16(std::u16string_view text) const {
  if (text.empty()) return {};
  // A first guess: 10 units get 40 bytes, and anything longer takes the second call below.
  std::string out(text.size() * 4, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucnv_fromUChars(converter_->handle, out.data(), static_cast<int32_t>(out.size()),
                                   reinterpret_cast<const UChar*>(text.data()),
                                   static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(length);
    status = U_ZERO_ERROR;
    length = ucnv_fromUChars(converter_->handle, out.data(), static_cast<int32_t>(out.size()),
                             reinterpret_cast<const UChar*>(text.data()),
                             static_cast<int32_t>(text.size()), &status);
  }
  if (U_FAILURE(status)) return {};
  out.resize(length);
  return out;
}

namespace {
std::mutex ansiMutex;
std::unique_ptr<CodePage> ansiCodePage;

std::string AnsiCodePageName() {
  // For 1251 the names tried are windows-1251 and then cp1251; when ICU knows neither, the locale
  // decides.
  if (const char* number = std::getenv("VETTRA_ANSI_CODEPAGE"); number && *number) {
    std::string name = std::string("windows-") + number;
    if (CodePage::Exists(name)) return name;
    name = std::string("cp") + number;
    if (CodePage::Exists(name)) return name;
  }
  // The code set of the user's locale, as the C library sees it from the environment; a locale
  // object of its own, since the process locale belongs to the host and its other threads.
  std::string codeset;
  if (locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    // Copied into a string before freelocale, because the returned name belongs to the locale
    // object.
    codeset = ::nl_langinfo_l(CODESET, user);
    ::freelocale(user);
  }
  if (codeset.empty() || codeset == "ANSI_X3.4-1968" || !CodePage::Exists(codeset)) {
    // The plain C locale says ASCII, but every current system means UTF-8.
    return "UTF-8";
  }
  return codeset;
}
}  // namespace

// The reference holds only until ResetAnsiCodePage destroys the object, so fetch it again after a
// reset.
const CodePage& AnsiCodePage() {
  std::lock_guard lock(ansiMutex);
  if (!ansiCodePage) ansiCodePage = std::make_unique<CodePage>(AnsiCodePageName());
  return *ansiCodePage;
}

// The next AnsiCodePage call reads the environment and locale afresh.
void ResetAnsiCodePage() {
  std::lock_guard lock(ansiMutex);
  ansiCodePage.reset();
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  return AnsiCodePage().ToUtf16(ansi);
}
std::string Utf16ToAnsi(std::u16string_view text) {
  return AnsiCodePage().FromUtf16(text);
}

// The mark itself is dropped: FF FE 41 00 gives "A". Without a mark the bytes are taken as ANSI.
std::u16string DecodeByByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToUtf16(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16Le(bytes.substr(2));
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16Be(bytes.substr(2));
  return AnsiToUtf16(bytes);
}

}  // namespace vettra::platform
