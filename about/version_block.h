#pragma once

// The layout of the version block that the build places in the section ".vettra_version" of a
// module (vettra_add_version_block in about/CMakeLists.txt): this header, then the texts as
// pairs of zero-terminated UTF-8 key and value, ended by an empty key.

#include <cstdint>

#include "about/version_info.h"

namespace vettra {

inline constexpr char kVersionSectionName[] = ".vettra_version";
inline constexpr char kVersionBlockMagic[8] = {'V', 'T', 'V', 'E', 'R', 'S', '1', '\0'};
inline constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;

struct TVersionBlockHeader {
  char Magic[8];
  uint32_t Size;         // of the whole block, texts included
  uint32_t Translation;  // language in the low, code page in the high 16 bits
  TFixedFileInfo Fixed;
};
static_assert(sizeof(TVersionBlockHeader) == 68);

}  // namespace vettra
