#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/norlith_error.h"
#include "tests/support/test_support.h"

namespace vettra::platform {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFileWriterTest, ReplacesTheFileWhole) {
  testing::TempDir dir;
  fs::path file = dir.Path() / "words.txt";
  WriteFileAtomically(file, "old");
  WriteFileAtomically(file, "new content");
  EXPECT_EQ(ReadWholeFile(file), "new content");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(AtomicFileWriterTest, InterruptedBeforeRenameLeavesOldFileWhole) {
  testing::TempDir dir;
  fs::path file = dir.Path() / "state.cfg";
  WriteFileAtomically(file, "the old state");
  {
    AtomicFileWriter writer(file);
    writer.Write("half of the new st");
    // Destroyed without Commit: as if the process stopped before the rename.
  }
  EXPECT_EQ(ReadWholeFile(file), "the old state");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(AtomicFileWriterTest, ErrorsNameTheFile) {
  testing::TempDir dir;
  fs::path missing = dir.Path() / "no-such-folder" / "file.txt";
  try {
    WriteFileAtomically(missing, "x");
    FAIL() << "no error";
  } catch (const ENorlith& error) {
    EXPECT_NE(std::string(error.what()).find("file.txt"), std::string::npos);
  }
  EXPECT_THROW(ReadWholeFile(missing), ENorlith);
}

}  // namespace
}  // namespace vettra::platform

namespace vettra::platform {
namespace {

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// The file a link names is the one replaced, whole; the link stays a link.
TEST(AtomicFileWriterTest, WritesTheFileALinkNames) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it holds
    const char* written;                                     // the name the writer is given
    const char* replaced;                                    // the file that gets the bytes
  };
  const Row rows[] = {
      {"relative link", {{"out.json", "real.json"}}, "out.json", "real.json"},
      {"link into another folder", {{"out.json", "sub/real.json"}}, "out.json", "sub/real.json"},
      {"chain of links",
       {{"a.json", "b.json"}, {"b.json", "sub/real.json"}},
       "a.json",
       "sub/real.json"},
      {"link to a file not made yet", {{"out.json", "sub/new.json"}}, "out.json", "sub/new.json"},
      {"no link", {}, "real.json", "real.json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TempDir dir;
    fs::create_directories(dir.Path() / "sub");
    testing::WriteFileBytes(dir.Path() / "real.json", "old");
    testing::WriteFileBytes(dir.Path() / "sub/real.json", "old");
    for (const auto& [link, target] : row.links) fs::create_symlink(target, dir.Path() / link);
    WriteFileAtomically(dir.Path() / row.written, "new");
    EXPECT_EQ(ReadWholeFile(dir.Path() / row.replaced), "new");
    for (const auto& [link, target] : row.links) {
      EXPECT_TRUE(fs::is_symlink(dir.Path() / link)) << link;
      EXPECT_EQ(fs::read_symlink(dir.Path() / link), target);
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().filename().string().rfind(".", 0), std::string::npos)
          << "a temporary file is left: " << entry.path();
  }
  testing::TempDir dir;
  fs::create_symlink("loop.json", dir.Path() / "loop.json");
  EXPECT_THROW(WriteFileAtomically(dir.Path() / "loop.json", "x"), ENorlith);
}

// A new file gets what the umask allows of 0666, as any file the user makes; a replaced file
// keeps its own mode whatever the umask.
TEST(AtomicFileWriterTest, NewFilesFollowTheUmaskAndOldOnesKeepTheirMode) {
  struct Row {
    mode_t umask;
    mode_t newMode;
  };
  for (const Row& row : {Row{077, 0600}, Row{022, 0644}, Row{002, 0664}, Row{0, 0666}}) {
    SCOPED_TRACE(row.umask);
    testing::TempDir dir;
    testing::WriteFileBytes(dir.Path() / "old.txt", "old");
    fs::permissions(dir.Path() / "old.txt", static_cast<fs::perms>(0640));
    const mode_t saved = ::umask(row.umask);
    WriteFileAtomically(dir.Path() / "new.txt", "new");
    WriteFileAtomically(dir.Path() / "old.txt", "new");
    ::umask(saved);
    EXPECT_EQ(ModeOf(dir.Path() / "new.txt"), row.newMode);
    EXPECT_EQ(ModeOf(dir.Path() / "old.txt"), 0640u);
  }
}

// A program stopped by a signal while it writes leaves the old file whole and no temporary file
// beside it; the signal still ends the program.
TEST(AtomicFileWriterTest, SignalsRemoveTheTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    testing::TempDir dir;
    const fs::path file = dir.Path() / "out.json";
    testing::WriteFileBytes(file, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RemoveTemporaryFilesOnSignals();
      AtomicFileWriter writer(file);
      writer.Write("half of it");
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace vettra::platform

namespace vettra::platform {
namespace {

// Bytes that differ along the way, so that a piece read twice or left out shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) % 256);
  return bytes;
}

// A file no one here may read, root included (a write-only kernel setting); empty when there is
// no such file.
fs::path UnreadableFile(const fs::path& dir) {
  const fs::path file = dir / "unreadable.txt";
  if (::geteuid() != 0) {
    testing::WriteFileBytes(file, "x");
    fs::permissions(file, fs::perms::none);
  } else {
    fs::create_symlink("/proc/sys/vm/compact_memory", file);
  }
  return std::ifstream(file).is_open() ? fs::path() : file;
}

TEST(ReadWholeFileTest, ReadsRegularFilesWhole) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"NUL bytes", std::string("a\0b\0", 4)},
      {"larger than the first piece of a pipe", Pattern(3 * 65536 + 17)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TempDir dir;
    testing::WriteFileBytes(dir.Path() / "file", row.bytes);
    fs::create_symlink("file", dir.Path() / "link");
    std::string bytes = "left over";
    EXPECT_FALSE(TryReadWholeFile(dir.Path() / "file", bytes).has_value());
    EXPECT_EQ(bytes, row.bytes);
    EXPECT_EQ(ReadWholeFile(dir.Path() / "link"), row.bytes);
  }
}

// A pipe has no size and gives what its writer has written so far: the read goes on to its end.
TEST(ReadWholeFileTest, ReadsAPipeToItsEnd) {
  testing::TempDir dir;
  const fs::path fifo = dir.Path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string sent = Pattern(5 * 65536 + 3);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    for (size_t at = 0; fd >= 0 && at < sent.size(); at += 1000)
      if (::write(fd, sent.data() + at, std::min<size_t>(1000, sent.size() - at)) < 0) break;
    if (fd >= 0) ::close(fd);
  });
  std::string bytes;
  EXPECT_FALSE(TryReadWholeFile(fifo, bytes).has_value());
  writer.join();
  EXPECT_EQ(bytes.size(), sent.size());
  EXPECT_TRUE(bytes == sent);
}

// A /proc file states the size 0 and has text all the same.
TEST(ReadWholeFileTest, ReadsAFileOfNoStatedSize) {
  ASSERT_EQ(fs::file_size("/proc/self/status"), 0u);
  const std::string status = ReadWholeFile("/proc/self/status");
  EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
  EXPECT_NE(status.find("\nPid:"), std::string::npos) << status;
}

// Every failure says which step failed and why, and hands back nothing of the file.
TEST(ReadWholeFileTest, FailuresNameTheStepAndTheReason) {
  testing::TempDir dir;
  fs::create_directory(dir.Path() / "folder");
  fs::create_symlink("folder", dir.Path() / "link to a folder");
  struct Row {
    const char* name;
    fs::path path;
    ReadFailure::Step step;
    int error;
  };
  const Row rows[] = {
      {"missing", dir.Path() / "absent.txt", ReadFailure::Step::Open, ENOENT},
      {"missing folder", dir.Path() / "absent" / "file.txt", ReadFailure::Step::Open, ENOENT},
      {"folder", dir.Path() / "folder", ReadFailure::Step::Read, EISDIR},
      {"link to a folder", dir.Path() / "link to a folder", ReadFailure::Step::Read, EISDIR},
      {"no read permission", UnreadableFile(dir.Path()), ReadFailure::Step::Open, EACCES},
      // Opens, then fails at the first read: the start of the address space is never mapped.
      {"read fails after the open", "/proc/self/mem", ReadFailure::Step::Read, EIO},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.path.empty()) {
      std::cout << "skipped: " << row.name << " (no unreadable file here)\n";
      continue;
    }
    std::string bytes = "left over";
    const std::optional<ReadFailure> failure = TryReadWholeFile(row.path, bytes);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->step, row.step);
    EXPECT_EQ(failure->error, row.error) << std::strerror(failure->error);
    EXPECT_EQ(bytes, "");
    try {
      ReadWholeFile(row.path);
      ADD_FAILURE() << "no error";
    } catch (const ENorlith& error) {
      const std::string expected =
          (row.step == ReadFailure::Step::Open ? "Cannot open " : "Cannot read ") +
          row.path.string() + ": " + std::strerror(row.error);
      EXPECT_EQ(error.what(), expected);
    }
  }
}

}  // namespace
}  // namespace vettra::platform
