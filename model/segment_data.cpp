/*
 * Builds a segment either from ready texts or from the host's record, whose texts it copies into
 * strings of its own; the id is kept as the bare pointer.
 */
#include "model/segment_data.h"

#include <utility>

#include "platform/codepage.h"
#include "platform/text.h"

namespace vettra {
namespace {

std::u16string TextOf(const char16_t* aWide, const char* aAnsi) {
  // Only null moves on to the ANSI text; an empty UTF-16 text counts as given.
  if (aWide != nullptr) return std::u16string(platform::ZeroTerminated(aWide));
  if (aAnsi != nullptr) return platform::AnsiToUtf16(aAnsi);
  return {};
}

}  // namespace

TSegmentData::TSegmentData(void* aId, std::u16string aSource, std::u16string aTarget)
    : FId(aId), FSource(std::move(aSource)), FTarget(std::move(aTarget)) {}

TSegmentData::TSegmentData(const TQASegmentInfo& aSegInfo)
    : FId(aSegInfo.SegId),
      FSource(TextOf(aSegInfo.WSource, aSegInfo.Source)),
      FTarget(TextOf(aSegInfo.WTarget, aSegInfo.Target)) {}

TSegmentData::TSegmentData(const TQASegmentInfo& aSegInfo, char16_t aAcceleratorMarker)
    : TSegmentData(aSegInfo) {
  // Set in the body because a delegating constructor can't initialize members itself.
  FAcceleratorMarker = aAcceleratorMarker;
}

}  // namespace vettra
