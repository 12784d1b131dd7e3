/*
 * Draws and erases one status line on standard error, with a file-level pointer to the object that
 * drew last so that ClearShown can erase its line without being handed the object.
 */
#include "host/progress.h"

#include <cstdio>

#include "host/display_text.h"
#include "host/terminal.h"

namespace vettra::host {

namespace {
TProgress* shownProgress = nullptr;
}

TProgress::TProgress(bool enabled)
    : enabled_(enabled), started_(std::chrono::steady_clock::now()), last_(started_) {}

TProgress::~TProgress() {
  Clear();
}

void TProgress::Show(const std::string& text, bool now) {
  if (!enabled_) return;
  using namespace std::chrono_literals;
  const auto time = std::chrono::steady_clock::now();
  if (!now && (time - started_ < 500ms || (shown_ && time - last_ < 100ms))) return;
  last_ = time;
  // One line: a line that wrapped could not be rewritten.
  const std::string line = TerminalText(text);
  const size_t width = TerminalWidth(2);
  std::string shown;
  for (size_t i = 0, columns = 0; i < line.size(); ++i) {
    // UTF-8 continuation bytes take no column, so no character is cut in half; at width 80 the
    // 80th character stops the loop and 79 remain.
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && ++columns >= width) break;
    shown += line[i];
  }
  std::fprintf(stderr, "\r%s\033[K", shown.c_str());
  std::fflush(stderr);
  shown_ = true;
  shownProgress = this;
}

void TProgress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
  // Clearing an older object leaves a newer one's line reachable.
  if (shownProgress == this) shownProgress = nullptr;
}

void TProgress::ClearShown() {
  if (shownProgress) shownProgress->Clear();
}

}  // namespace vettra::host
