#include "plugin/host_places.h"

#include <unistd.h>

#include <string>

#include "plugin/batch_environment.h"
#include "plugin/host_outcome.h"

namespace vettra {

TSegmentPlaces ReadHostPlaces() {
  const int fd = HostChannelFd(kPlacesChannelVariable);
  if (fd < 0) return {};
  // Read from the start whatever the host's own position in the file.
  std::string text;
  char chunk[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
    at += n;
  }
  return TSegmentPlaces::Parse(text);
}

}  // namespace vettra
