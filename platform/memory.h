#pragma once

#include <cstddef>

namespace vettra::platform {

// Hands the heap's free pages back to the system. Worth it after a large structure made of many
// small blocks has been freed: otherwise its pages stay resident beside whatever comes next.
void ReleaseFreeMemory();

// The memory of this process that is resident now, in bytes; 0 when it cannot be told.
size_t ResidentBytes();

}  // namespace vettra::platform
