#include "review/window_layout.h"

#include <algorithm>

namespace vettra {

std::optional<TLayoutSize> FitWindowSize(const TWindowLayout& aLayout, TLayoutSize aMinimum,
                                         TLayoutSize aAvailable) {
  const auto inRange = [](int32_t aValue, int32_t aLeast) {
    return aValue >= aLeast && aValue <= kLargestWindowSide;
  };
  if (!inRange(aLayout.Width, aMinimum.Width) || !inRange(aLayout.Height, aMinimum.Height))
    return std::nullopt;
  // A smaller screen than the one the size was kept on: as much of it as there is.
  return TLayoutSize{
      std::clamp(aLayout.Width, aMinimum.Width, std::max(aMinimum.Width, aAvailable.Width)),
      std::clamp(aLayout.Height, aMinimum.Height, std::max(aMinimum.Height, aAvailable.Height))};
}

std::optional<int32_t> FitPanelHeight(int32_t aKept, int32_t aMinimum, int32_t aRoom) {
  if (aKept < aMinimum || aKept > kLargestWindowSide) return std::nullopt;
  return std::clamp(aKept, aMinimum, std::max(aMinimum, aRoom - aMinimum));
}

}  // namespace vettra
