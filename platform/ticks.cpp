/*
 * Cuts steady-clock milliseconds to 32 bits; unsigned subtraction of two counts survives one wrap.
 */
#include "platform/ticks.h"

#include <chrono>

namespace vettra::platform {

uint32_t TickCount() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

}  // namespace vettra::platform
