#pragma once

// One segment as the host passed it; unchanged after construction.

#include <string>

#include "model/segment_info.h"

namespace vettra {

class TSegmentData {
 public:
  TSegmentData(void* aId, std::u16string aSource, std::u16string aTarget);
  // Prefers the UTF-16 texts of the record; falls back to the ANSI ones, then to empty.
  explicit TSegmentData(const TQASegmentInfo& aSegInfo);

  void* Id() const { return FId; }
  const std::u16string& Source() const { return FSource; }
  const std::u16string& Target() const { return FTarget; }

 private:
  void* FId;
  std::u16string FSource;
  std::u16string FTarget;
};

}  // namespace vettra
