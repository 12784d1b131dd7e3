#pragma once

// What the host writes out is its files' and the plug-in's text, which may hold anything: bytes
// that are no UTF-8, control characters, and characters that reorder or hide the text after them.

#include <cstddef>
#include <string>
#include <string_view>

namespace vettra::host {

// UTF-16 text of the plug-in or the segments as the UTF-8 the host writes.
std::string Utf8(std::u16string_view text);

// Well-formed UTF-8: each ill-formed sequence becomes U+FFFD, as the UTF-16 conversion makes it,
// so that offsets counted in UTF-16 still fit.
std::string WellFormedUtf8(std::string_view bytes);

// Text for a terminal, on one line: line breaks and tabs as PO writes them (\n, \r, \t); other
// control characters (C0, DEL, C1), the bidirectional controls and the line and paragraph
// separators as \u escapes (\u001B, \u202E); ill-formed bytes as U+FFFD.
std::string TerminalText(std::u16string_view text);
std::string TerminalText(std::string_view bytes);

// The characters of UTF-8 text, counted by the bytes that start one; a report's columns.
size_t Utf8Characters(std::string_view utf8);

}  // namespace vettra::host
