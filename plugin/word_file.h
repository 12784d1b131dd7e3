#pragma once

// The user's persistent word list between runs: UTF-16 little-endian without a byte-order mark,
// one word per line, every word followed by CR LF.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vettra {

// The words of a word file's bytes, in file order: runs of CR and LF separate words (so LF-only
// files and blank lines read the same), nothing is trimmed, a U+0000 ends the text and an odd
// last byte is ignored.
std::vector<std::u16string> ParseWordFile(std::string_view bytes);
// Every text followed by CR LF, as UTF-16 little-endian code units.
std::string MakeWordFile(const std::vector<std::u16string>& texts);

// The words of the file; none when it is missing or unreadable. Never throws.
std::vector<std::u16string> ReadWordFile(const std::filesystem::path& file);
// Replaces the file atomically; false when it could not be written. Never throws.
bool WriteWordFile(const std::filesystem::path& file, const std::vector<std::u16string>& texts);

}  // namespace vettra
