#pragma once

// The segment record the QA host passes, which the word model's segments are built from. Its
// layout is fixed to the byte like the other host records (plugin/host_records.h): byte-packed,
// pointer-sized fields. Compiled on its own for a 32-bit target as well, so it needs nothing but
// the standard headers.

#include <cstddef>
#include <string>

namespace vettra {

#pragma pack(push, 1)

struct TQASegmentInfo {
  const char* Source;       // ANSI code page, may be null
  const char* Target;       // ANSI code page, may be null
  const char16_t* WSource;  // UTF-16, may be null
  const char16_t* WTarget;  // UTF-16, may be null
  void* SegId;              // opaque, handed back in results

  // The UTF-16 accessors prefer the UTF-16 fields, the 8-bit ones the 8-bit fields.
  std::u16string SourceAsString() const;
  std::string SourceAsAnsiString() const;
  std::u16string TargetAsString() const;
  std::string TargetAsAnsiString() const;
};

#pragma pack(pop)

constexpr std::size_t kPtr = sizeof(void*);
static_assert(kPtr == 4 || kPtr == 8);
static_assert(sizeof(TQASegmentInfo) == 5 * kPtr);  // 20 bytes on 32-bit targets
static_assert(offsetof(TQASegmentInfo, Target) == 1 * kPtr);
static_assert(offsetof(TQASegmentInfo, WSource) == 2 * kPtr);
static_assert(offsetof(TQASegmentInfo, WTarget) == 3 * kPtr);
static_assert(offsetof(TQASegmentInfo, SegId) == 4 * kPtr);

}  // namespace vettra
