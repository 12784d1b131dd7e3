/*
 * Reads a segment record's texts as UTF-16 or 8-bit strings, converting only when the wanted form
 * is null and returning an empty string when both are.
 */
#include "model/segment_info.h"

#include "platform/codepage.h"
#include "platform/text.h"

namespace vettra {

namespace {
std::u16string Wide(const char16_t* wide, const char* ansi) {
  if (wide) return std::u16string(platform::ZeroTerminated(wide));
  if (ansi) return platform::AnsiToUtf16(ansi);
  return {};
}

// The reverse order of Wide: 8-bit text present in the record comes back byte for byte, without a
// conversion.
std::string Ansi(const char* ansi, const char16_t* wide) {
  if (ansi) return ansi;
  if (wide) return platform::Utf16ToAnsi(platform::ZeroTerminated(wide));
  return {};
}
}  // namespace

std::u16string TQASegmentInfo::SourceAsString() const {
  return Wide(WSource, Source);
}
std::string TQASegmentInfo::SourceAsAnsiString() const {
  return Ansi(Source, WSource);
}
std::u16string TQASegmentInfo::TargetAsString() const {
  return Wide(WTarget, Target);
}
std::string TQASegmentInfo::TargetAsAnsiString() const {
  return Ansi(Target, WTarget);
}

}  // namespace vettra
