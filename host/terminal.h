#pragma once

// What the program knows of the terminal it writes to: whether a stream is one, its width, and
// whether the table is coloured (--color, NO_COLOR).

#include <cstddef>
#include <optional>
#include <string_view>

namespace vettra::host {

bool IsTerminal(int fd);
// The terminal's columns: its window size, else COLUMNS, else 80.
size_t TerminalWidth(int fd);

enum class TColorMode { Auto, Always, Never };
std::optional<TColorMode> ColorModeFromName(std::string_view name);
// Auto colours a terminal, unless NO_COLOR is set to anything but the empty text.
bool UseColour(TColorMode mode, bool toTerminal);

}  // namespace vettra::host
