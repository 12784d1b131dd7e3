#pragma once

// What a check run reports to while it runs before the review window is shown: the progress
// window. Kept free of any window toolkit so that the review model can drive it.

#include <cstdint>

namespace vettra {

class IReviewProgress {
 public:
  virtual ~IReviewProgress() = default;

  virtual void BringToFront() = 0;
  // Writes the counters into the window.
  virtual void UpdateData() = 0;
  // One checked segment; true when the figures were refreshed.
  virtual bool AddSegmentData(bool aWithErrors, int32_t aWordCount, int32_t aWordErrorCount) = 0;
  virtual bool UserCancel() const = 0;
  // After the last segment: a window that has shown itself gets a short pause and is shown
  // again; one that never did stays hidden.
  virtual void ShowAfterCheck() = 0;
};

}  // namespace vettra
