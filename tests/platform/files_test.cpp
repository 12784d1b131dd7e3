#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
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
