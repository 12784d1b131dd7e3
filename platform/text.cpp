/*
 * Classifies, case-maps and converts UTF-16 text with ICU, with short cuts for ASCII and common
 * Cyrillic. The string case mappings run the single-unit ones in place, Utf8ToUtf16 appends to an
 * empty string, and IsWellFormedUtf8 asks FirstIllFormedUtf8 for a position. The ICU conversions
 * take sizes as int32_t, so the input, and for Utf16ToUtf8 three times its units, has to fit in
 * that.
 */
#include "platform/text.h"

#include <cstring>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace vettra::platform {

int8_t CharCategory(char16_t c) {
  return u_charType(c);
}

bool IsLowerLetter(char16_t c) {
  return u_charType(c) == U_LOWERCASE_LETTER;
}
bool IsUpperLetter(char16_t c) {
  return u_charType(c) == U_UPPERCASE_LETTER;
}

bool IsLetter(char16_t c) {
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      return true;
    default:
      return false;
  }
}

bool IsDecimalDigit(char16_t c) {
  return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

bool IsWhiteSpace(char16_t c) {
  switch (u_charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      // These controls have category Cc, not a separator category, so they are named one by one. A
      // no-break space is Zs and already counted above.
      return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
  }
}

namespace {
// A mapping above U+FFFF would need two units and shift every later position, so the original
// stays.
char16_t KeepInBmp(char16_t original, UChar32 mapped) {
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : original;
}
}  // namespace

// A surrogate code unit has no case mapping of its own, so it is returned as it is.
// ASCII and the basic Cyrillic letters, most of every text, map by a fixed offset: answered
// without the character database, which costs several times as much per unit.
char16_t ToLowerInvariant(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
  // 32 capitals from U+0410 are followed by their 32 small letters, so U+0410 + 0x20 gives U+0430.
  // U+0401 lies outside this range and goes to ICU.
  if (c >= u'\u0410' && c <= u'\u044F') return c < u'\u0430' ? static_cast<char16_t>(c + 0x20) : c;
  return KeepInBmp(c, u_tolower(c));
}
char16_t ToUpperInvariant(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
  if (c >= u'\u0410' && c <= u'\u044F') return c >= u'\u0430' ? static_cast<char16_t>(c - 0x20) : c;
  return KeepInBmp(c, u_toupper(c));
}

std::u16string ToLowerInvariant(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToLowerInvariant(c);
  return out;
}

std::u16string ToUpperInvariant(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToUpperInvariant(c);
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf8AsUtf16(utf8, out);
  return out;
}

void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + utf8.size());  // UTF-16 never needs more units than UTF-8 bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // ASCII fills the room exactly and leaves none for a terminator; ICU reports that as a warning,
  // which U_FAILURE does not count.
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + start),
                       static_cast<int32_t>(utf8.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  // Cuts the unused room, or on failure all of it, so that earlier text in the shared buffer
  // survives.
  out.resize(U_FAILURE(status) ? start : start + static_cast<size_t>(length));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  // Three bytes a unit is the most needed: a surrogate pair takes four for two units, and a lone
  // surrogate becomes U+FFFD, which takes three.
  std::string out(utf16.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(utf16.data()),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(length);
  return out;
}

size_t Utf8Length(std::u16string_view utf16) {
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(nullptr, 0, &length, reinterpret_cast<const UChar*>(utf16.data()),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  // With no buffer, ICU still counts the full length and reports an overflow, so that status is
  // the expected one.
  if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return 0;
  return static_cast<size_t>(length);
}

bool IsWellFormedUtf8(std::string_view bytes) {
  return FirstIllFormedUtf8(bytes) == std::string_view::npos;
}

size_t FirstIllFormedUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<int64_t>(bytes.size());
  // No step in the loop header: each branch moves i itself.
  for (int64_t i = 0; i < length;) {
    const uint8_t lead = s[i];
    if (lead < 0x80) {
      ++i;
      // Runs of ASCII, most of a typical file, are passed eight bytes at a time.
      for (uint64_t eight; i + 8 <= length; i += 8) {
        // Copied because s + i may not be aligned for a 64-bit read. The mask is the same in every
        // byte, so byte order does not matter.
        std::memcpy(&eight, s + i, 8);
        // Some byte of the eight is not ASCII; i still points at the first of them, and the outer
        // loop takes them singly.
        if ((eight & 0x8080808080808080u) != 0) break;
      }
      continue;
    }
    // Two-byte sequences (Cyrillic, Greek, Latin accents) without the general decoder.
    if (lead >= 0xC2 && lead <= 0xDF && i + 1 < length && (s[i + 1] & 0xC0) == 0x80) {
      // Leads 0xC0 and 0xC1 could only begin overlong forms, so they are left for U8_NEXT to
      // reject.
      i += 2;
      continue;
    }
    // U8_NEXT moves i even over an ill-formed sequence, so its start is kept for the result.
    const int64_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    if (c < 0) return static_cast<size_t>(start);
  }
  return std::string_view::npos;
}

namespace {
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    // Bytes 0x10 0x04 give U+0410 in little-endian order and U+1004 in big-endian.
    text.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
  }
  return text;
}

char16_t AsciiLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}
}  // namespace

std::u16string DecodeUtf16Le(std::string_view bytes) {
  return DecodeUtf16(bytes, false);
}
std::u16string DecodeUtf16Be(std::string_view bytes) {
  return DecodeUtf16(bytes, true);
}

std::string EncodeUtf16Le(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first, and no byte order mark is written.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  // Equal sizes also keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

std::u16string_view ZeroTerminated(const char16_t* text) {
  if (!text) return {};
  // Counts up to the first zero and copies nothing, so the caller's buffer has to outlive the
  // view.
  return std::u16string_view(text);
}

}  // namespace vettra::platform
