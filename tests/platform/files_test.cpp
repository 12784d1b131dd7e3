#include "platform/files.h"

#include <gtest/gtest.h>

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
