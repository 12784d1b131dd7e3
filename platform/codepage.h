#pragma once

// 8-bit text in a named code page ("windows-1251", "KOI8-R", "UTF-8", "ISO8859-5"...).
// Characters that the code page cannot hold become its substitution character ('?' for the
// single-byte pages), as the Windows conversions do by default.

#include <memory>
#include <string>
#include <string_view>

namespace vettra::platform {

class CodePage {
 public:
  // Throws ENorlith when the name is unknown.
  explicit CodePage(std::string_view name);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  const std::string& Name() const { return name_; }
  std::u16string ToUtf16(std::string_view bytes) const;
  std::string FromUtf16(std::u16string_view text) const;

  // The offset of the first byte sequence that is no character of this code page, or npos
  // when the bytes are all text in it.
  size_t FirstInvalid(std::string_view bytes) const;
  // ASCII characters are their own bytes in it, so that markup and syntax can be read in it
  // byte by byte (not so in UTF-16, UTF-32 or UTF-7).
  bool IsAsciiCompatible() const;

  static bool Exists(std::string_view name);

 private:
  struct Converter;
  std::string name_;
  std::unique_ptr<Converter> converter_;
};

// The stand-in for the system's ANSI code page: the Windows code page that VETTRA_ANSI_CODEPAGE
// names (for example 1251), else the code set of the current locale (UTF-8 on a usual system).
const CodePage& AnsiCodePage();
// Forgets the cached ANSI code page, so that a changed environment takes effect (tests).
void ResetAnsiCodePage();

std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text);

// The text of a file whose byte-order mark (UTF-8, UTF-16 LE or BE) picks its encoding; without
// one the bytes are in the ANSI code page. The mark is not part of the text.
std::u16string DecodeByByteOrderMark(std::string_view bytes);

}  // namespace vettra::platform
