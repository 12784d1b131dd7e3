#pragma once

// The records that cross the boundary to the QA host. Their layout is fixed to the byte:
// little-endian, byte-packed, pointer-sized pointer fields. This header is compiled on its own
// for a 32-bit target as well, so it needs nothing but the standard headers and the segment
// record.

#include <cstddef>
#include <cstdint>

#include "model/segment_info.h"

namespace vettra {

#pragma pack(push, 1)

// Zero-terminated UTF-16 text of at most 255 characters.
using TQAPluginDescription = char16_t[256];

struct TQAPluginDeclareInfo {
  uint16_t StructVersion;
  TQAPluginDescription Description;
  TQAPluginDescription Keywords;
  uint16_t Version;
  uint16_t SourceLang;
  uint16_t TargetLang;
  int32_t AllowsUnicode;  // 32-bit boolean: 0 false, anything else true
  int32_t AllowsAnsi;
};

struct TQAPluginResultOptions {
  uint16_t StructVersion;
  int32_t Sorted;
  int32_t Groupable;
};

struct TQAPluginResult {
  const char16_t* Text;
  void* SegId;
  TQAPluginResultOptions* Options;
};

#pragma pack(pop)

constexpr int32_t kQATrue = -1;  // the host's true: all bits set

static_assert(sizeof(TQAPluginDeclareInfo) == 1040);
static_assert(offsetof(TQAPluginDeclareInfo, Description) == 2);
static_assert(offsetof(TQAPluginDeclareInfo, Keywords) == 514);
static_assert(offsetof(TQAPluginDeclareInfo, Version) == 1026);
static_assert(offsetof(TQAPluginDeclareInfo, SourceLang) == 1028);
static_assert(offsetof(TQAPluginDeclareInfo, TargetLang) == 1030);
static_assert(offsetof(TQAPluginDeclareInfo, AllowsUnicode) == 1032);
static_assert(offsetof(TQAPluginDeclareInfo, AllowsAnsi) == 1036);
static_assert(sizeof(TQAPluginResultOptions) == 10);
static_assert(offsetof(TQAPluginResultOptions, Sorted) == 2);
static_assert(offsetof(TQAPluginResultOptions, Groupable) == 6);

static_assert(sizeof(TQAPluginResult) == 3 * kPtr);  // 12 bytes on 32-bit targets
static_assert(offsetof(TQAPluginResult, SegId) == 1 * kPtr);
static_assert(offsetof(TQAPluginResult, Options) == 2 * kPtr);

}  // namespace vettra
