/*
 * Converts text for output: plainly as UTF-8, or for a terminal with the characters escaped that
 * could break or reorder the line. The byte version of TerminalText goes through UTF-16, so both
 * share one set of rules.
 */
#include "host/display_text.h"

#include <algorithm>

#include "platform/text.h"

namespace vettra::host {

namespace {

bool IsShownEscaped(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

std::string WellFormedUtf8(std::string_view bytes) {
  if (platform::IsWellFormedUtf8(bytes)) return std::string(bytes);
  return platform::Utf16ToUtf8(platform::Utf8ToUtf16(bytes));
}

std::string TerminalText(std::u16string_view text) {
  if (std::none_of(text.begin(), text.end(), IsShownEscaped)) return platform::Utf16ToUtf8(text);
  std::u16string shown;
  shown.reserve(text.size() + 16);
  for (char16_t c : text) {
    if (!IsShownEscaped(c)) {
      // Surrogates are not in the escaped ranges, so both halves of a pair pass through and still
      // form one character in the conversion.
      shown += c;
    } else if (c == u'\n') {
      shown += u"\\n";
    } else if (c == u'\r') {
      shown += u"\\r";
    } else if (c == u'\t') {
      shown += u"\\t";
    } else {
      static constexpr char16_t kHex[] = u"0123456789ABCDEF";
      shown += u"\\u";
      // Takes the four hex digits from the highest down: 0x0085 gives 0, 0, 8, 5.
      for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(c >> shift) & 0xF];
    }
  }
  return platform::Utf16ToUtf8(shown);
}

std::string TerminalText(std::string_view bytes) {
  return TerminalText(platform::Utf8ToUtf16(bytes));
}

size_t Utf8Characters(std::string_view utf8) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte letter
  // counts once.
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace vettra::host
