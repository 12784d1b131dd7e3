#pragma once

// The review window's layout that is kept between runs: its size and where its splitter stands.
// Plain values, so that they can be saved with the other settings and checked without a display.

#include <cstdint>
#include <optional>

namespace vettra {

struct TWindowLayout {
  // The window's size when not maximized, in pixels; 0 when none is kept.
  int32_t Width = 0;
  int32_t Height = 0;
  // The height of the instance panel below the splitter; 0 when none is kept.
  int32_t InstancePanelHeight = 0;
  bool Maximized = false;

  bool operator==(const TWindowLayout&) const = default;
};

struct TLayoutSize {
  int32_t Width = 0;
  int32_t Height = 0;

  bool operator==(const TLayoutSize&) const = default;
};

// No window side is larger than an X window may be: anything beyond is a damaged value.
constexpr int32_t kLargestWindowSide = 32767;

// The size to open at: the kept size, made to fit aAvailable (the screen's room for windows)
// but never below aMinimum. None when no size is kept or the kept one cannot be the window's
// (smaller than aMinimum or larger than any window), so the window opens at its default.
std::optional<TLayoutSize> FitWindowSize(const TWindowLayout& aLayout, TLayoutSize aMinimum,
                                         TLayoutSize aAvailable);

// The instance panel's height when the splitter's two panels share aRoom pixels and neither may
// be smaller than aMinimum: the kept height, shortened when the window is now too small for it.
// None when no height is kept or the kept one is out of range.
std::optional<int32_t> FitPanelHeight(int32_t aKept, int32_t aMinimum, int32_t aRoom);

}  // namespace vettra
