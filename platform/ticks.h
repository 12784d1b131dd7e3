#pragma once

#include <cstdint>

namespace vettra::platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 as the Windows tick count does.
uint32_t TickCount();

}  // namespace vettra::platform
