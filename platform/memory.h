#pragma once

namespace vettra::platform {

// Hands the heap's free pages back to the system. Worth it after a large structure made of many
// small blocks has been freed: otherwise its pages stay resident beside whatever comes next.
void ReleaseFreeMemory();

}  // namespace vettra::platform
