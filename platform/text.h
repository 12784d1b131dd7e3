#pragma once

// UTF-16 text helpers. Everything works per UTF-16 code unit, so that case mapping never
// changes a length and positions stay valid; a lone surrogate is just a code unit of category Cs.

#include <cstdint>
#include <string>
#include <string_view>

namespace vettra::platform {

// Unicode general category of one code unit, as ICU's UCharCategory values (U_UPPERCASE_LETTER...).
int8_t CharCategory(char16_t c);

bool IsLowerLetter(char16_t c);   // Ll
bool IsUpperLetter(char16_t c);   // Lu
bool IsLetter(char16_t c);        // Lu, Ll, Lt, Lm, Lo
bool IsDecimalDigit(char16_t c);  // Nd
bool IsWhiteSpace(char16_t c);    // Zs, Zl, Zp and the ASCII control spaces

// Locale-independent simple case mapping of one code unit; a unit without a mapping of its own
// (or whose mapping lies outside the BMP) is returned unchanged.
char16_t ToLowerInvariant(char16_t c);
char16_t ToUpperInvariant(char16_t c);
std::u16string ToLowerInvariant(std::u16string_view text);
std::u16string ToUpperInvariant(std::u16string_view text);

// UTF-8 <-> UTF-16. Ill-formed input (a lone surrogate, invalid bytes) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// The same conversion added to the end of `out`, whose buffer many texts may share.
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The length in bytes of Utf16ToUtf8(utf16), without making the text.
size_t Utf8Length(std::u16string_view utf16);
// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or value past U+10FFFF).
bool IsWellFormedUtf8(std::string_view bytes);
// Where the first ill-formed sequence starts; npos when the bytes are well-formed.
size_t FirstIllFormedUtf8(std::string_view bytes);

// UTF-16 as bytes, as files hold it. An odd last byte is half a code unit and is dropped.
std::u16string DecodeUtf16Le(std::string_view bytes);
std::u16string DecodeUtf16Be(std::string_view bytes);
std::string EncodeUtf16Le(std::u16string_view text);

// Equal when only the case of ASCII letters differs.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// A zero-terminated UTF-16 text of unknown length, as hosts pass it; null gives the empty text.
std::u16string_view ZeroTerminated(const char16_t* text);

}  // namespace vettra::platform
