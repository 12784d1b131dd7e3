#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>

#include "base/norlith_error.h"

namespace vettra::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  throw ENorlith(what + " " + path.string() + ": " + std::strerror(errno));
}

// What a read sees before it knows the size (a pipe, a /proc file): a pipe's buffer.
constexpr size_t kFirstPieceOfUnknownSize = 65536;

struct ClosedAtEnd {
  int fd;
  ~ClosedAtEnd() { ::close(fd); }
};

ReadFailure Failed(ReadFailure::Step step, const fs::path& path) {
  const int error = errno;
  // A folder is named as one even where it cannot be opened.
  struct stat info {};
  if (step == ReadFailure::Step::Open && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return {step, EISDIR};
  return {step, error};
}

}  // namespace

std::optional<ReadFailure> TryReadWholeFile(const fs::path& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failed(ReadFailure::Step::Open, path);
  const ClosedAtEnd closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failed(ReadFailure::Step::Read, path);
  if (S_ISDIR(info.st_mode)) return ReadFailure{ReadFailure::Step::Read, EISDIR};
  // One byte over the size, so that the read that finds the end needs no larger piece; the
  // piece doubles only for a file that grows meanwhile or states no size.
  const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
  std::string read(sized ? static_cast<size_t>(info.st_size) + 1 : kFirstPieceOfUnknownSize, '\0');
  size_t used = 0;
  for (;;) {
    if (used == read.size()) read.resize(read.size() * 2);
    const ssize_t n = ::read(fd, read.data() + used, read.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(ReadFailure::Step::Read, path);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  read.resize(used);
  bytes = std::move(read);
  return std::nullopt;
}

std::string ReadWholeFile(const fs::path& path) {
  std::string bytes;
  if (const std::optional<ReadFailure> failure = TryReadWholeFile(path, bytes)) {
    errno = failure->error;
    Fail(failure->step == ReadFailure::Step::Open ? "Cannot open" : "Cannot read", path);
  }
  return bytes;
}

bool IsExecutableFile(const fs::path& aFile) {
  std::error_code ec;
  return fs::is_regular_file(aFile, ec) && ::access(aFile.c_str(), X_OK) == 0;
}

fs::path FindProgramOnPath(std::span<const std::string_view> aNames, std::string_view aSearchPath) {
  for (std::string_view name : aNames) {
    std::string_view folders = aSearchPath;
    while (true) {
      const std::size_t end = folders.find(':');
      const std::string_view folder = folders.substr(0, end);
      if (!folder.empty()) {
        const fs::path candidate = fs::path(folder) / name;
        if (IsExecutableFile(candidate)) return candidate;
      }
      if (end == std::string_view::npos) break;
      folders.remove_prefix(end + 1);
    }
  }
  return {};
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
