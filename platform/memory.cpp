#include "platform/memory.h"

#include <unistd.h>

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vettra::platform {

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace vettra::platform
