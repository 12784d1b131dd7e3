#include "host/temp_copy.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "base/norlith_error.h"
#include "platform/files.h"

namespace vettra::host {

TTempCopy::TTempCopy(std::string_view bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vettra-qa-XXXXXX").string();
  fd_ = mkstemp(pattern.data());  // readable by the user only
  if (fd_ < 0) throw ENorlith("cannot make a temporary copy of the input");
  // The copy is read through its descriptor, so its name goes at once: nothing is left behind
  // whatever ends the program. Without /proc the name stays until the copy goes or a signal.
  const std::filesystem::path byDescriptor = "/proc/self/fd/" + std::to_string(fd_);
  std::error_code error;
  if (std::filesystem::exists(byDescriptor, error) && unlink(pattern.c_str()) == 0) {
    path_ = byDescriptor;
  } else {
    path_ = pattern;
    named_ = pattern;
    signalSlot_ = platform::RemoveOnSignal(named_.c_str());
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  if (written < bytes.size()) {
    Remove();
    throw ENorlith("cannot make a temporary copy of the input");
  }
}

TTempCopy::~TTempCopy() {
  Remove();
}

void TTempCopy::Remove() {
  if (!named_.empty()) unlink(named_.c_str());
  platform::ReleaseRemoveOnSignal(signalSlot_);
  signalSlot_ = -1;
  named_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace vettra::host
