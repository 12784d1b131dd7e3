#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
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

fs::path FollowLinks(const fs::path& path) {
  fs::path current = path;
  // As many links as the system itself follows before it calls them a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) return current;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  errno = ELOOP;
  Fail("Cannot write", path);
}

namespace {

// A new name beside the target, created with O_EXCL and mode 0666 so that the kernel applies
// the umask, as for any file the user creates.
int CreateTemporary(const fs::path& target, fs::path& temp) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    temp = dir / ("." + target.filename().string() + "." + suffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& target) : target_(FollowLinks(target)) {
  fd_ = CreateTemporary(target_, temp_);
  if (fd_ < 0) {
    temp_.clear();
    Fail("Cannot write", target);
  }
  signalSlot_ = RemoveOnSignal(temp_.c_str());
  // A replaced file keeps its permissions; a new one has those the umask gave the temporary.
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0) ::fchmod(fd_, info.st_mode & 07777);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  ReleaseRemoveOnSignal(signalSlot_);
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
  ReleaseRemoveOnSignal(signalSlot_);
  signalSlot_ = -1;
  temp_.clear();
}

namespace {

// Paths a signal handler may read: each slot holds a path its owner keeps alive until released.
constexpr int kSignalSlots = 64;
std::atomic<const char*> signalPaths[kSignalSlots];

void RemoveAndResignal(int signal) {
  RemoveRegisteredTemporaryFiles();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void RemoveRegisteredTemporaryFiles() {
  for (std::atomic<const char*>& slot : signalPaths)
    if (const char* path = slot.load()) ::unlink(path);
}

int RemoveOnSignal(const char* path) {
  for (int i = 0; i < kSignalSlots; ++i) {
    const char* empty = nullptr;
    if (signalPaths[i].compare_exchange_strong(empty, path)) return i;
  }
  return -1;  // more files at once than slots: those left over are not removed on a signal
}

void ReleaseRemoveOnSignal(int slot) {
  if (slot >= 0 && slot < kSignalSlots) signalPaths[slot].store(nullptr);
}

void RemoveTemporaryFilesOnSignals() {
  struct sigaction action {};
  action.sa_handler = &RemoveAndResignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGPIPE}) {
    struct sigaction previous {};
    // A signal the caller's parent set to be ignored stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

void WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace vettra::platform
