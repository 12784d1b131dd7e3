#include "host/temp_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "base/norlith_error.h"

namespace vettra::host {

TTempCopy::TTempCopy(std::string_view bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vettra-qa-XXXXXX").string();
  const int fd = mkstemp(pattern.data());  // readable by the user only
  if (fd < 0) throw ENorlith("cannot make a temporary copy of the input");
  path_ = pattern;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  if (written < bytes.size()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    throw ENorlith("cannot make a temporary copy of the input");
  }
}

TTempCopy::~TTempCopy() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace vettra::host
