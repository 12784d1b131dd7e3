#pragma once

// One segment as the host passed it; its texts unchanged after construction.

#include <string>

#include "model/segment_info.h"
#include "model/segment_place.h"

namespace vettra {

class TSegmentData {
 public:
  TSegmentData(void* aId, std::u16string aSource, std::u16string aTarget);
  // Prefers the UTF-16 texts of the record; falls back to the ANSI ones, then to empty.
  explicit TSegmentData(const TQASegmentInfo& aSegInfo);
  // aAcceleratorMarker: the access-key marker that the segment's file names, 0 for none.
  TSegmentData(const TQASegmentInfo& aSegInfo, char16_t aAcceleratorMarker);

  void* Id() const { return FId; }
  const std::u16string& Source() const { return FSource; }
  const std::u16string& Target() const { return FTarget; }
  char16_t AcceleratorMarker() const { return FAcceleratorMarker; }
  // Where the host says the segment stands; null when it did not say. Borrowed: the place
  // outlives the segment.
  const TSegmentPlace* Place() const { return FPlace; }
  void SetPlace(const TSegmentPlace* aPlace) { FPlace = aPlace; }

 private:
  void* FId;
  std::u16string FSource;
  std::u16string FTarget;
  char16_t FAcceleratorMarker = 0;
  const TSegmentPlace* FPlace = nullptr;
};

}  // namespace vettra
