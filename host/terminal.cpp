/*
 * Terminal facts are asked of the system and the environment on each call, with no state kept in
 * between.
 */
#include "host/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vettra::host {

bool IsTerminal(int fd) {
  return isatty(fd) == 1;
}

size_t TerminalWidth(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    // strtol stops at the first character that is no digit: "120x" gives 120, while "abc" gives 0
    // and falls through to 80.
    const long value = std::strtol(columns, nullptr, 10);
    if (value > 0 && value < 10000) return static_cast<size_t>(value);
  }
  return 80;
}

std::optional<TColorMode> ColorModeFromName(std::string_view name) {
  if (name == "auto") return TColorMode::Auto;
  if (name == "always") return TColorMode::Always;
  if (name == "never") return TColorMode::Never;
  return std::nullopt;
}

bool UseColour(TColorMode mode, bool toTerminal) {
  // An explicit mode wins over both NO_COLOR and the kind of stream.
  if (mode != TColorMode::Auto) return mode == TColorMode::Always;
  const char* noColor = std::getenv("NO_COLOR");
  return toTerminal && !(noColor && *noColor);
}

}  // namespace vettra::host
