#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/norlith_error.h"

namespace vettra::platform {

namespace fs = std::filesystem;

namespace {
[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  throw ENorlith(what + " " + path.string() + ": " + std::strerror(errno));
}
}  // namespace

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("Cannot open", path);
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) Fail("Cannot read", path);
  return out.str();
}

AtomicFileWriter::AtomicFileWriter(const fs::path& target) : target_(target) {
  fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) Fail("Cannot write", target);
  temp_ = pattern;
  // A replaced file keeps the permissions of the one it replaces; a new one gets the usual ones.
  struct stat info {};
  mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  ::fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", target_);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void AtomicFileWriter::Commit() {
  if (::fsync(fd_) != 0) Fail("Cannot write", target_);
  if (::close(fd_) != 0) {
    fd_ = -1;
    Fail("Cannot write", target_);
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail("Cannot replace", target_);
  temp_.clear();
}

void WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace vettra::platform
