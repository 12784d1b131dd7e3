#include "platform/library.h"

#include <gtest/gtest.h>

#include "platform/module.h"
#include "tests/support/test_support.h"

namespace vettra::platform {
namespace {

TEST(DynamicLibraryTest, LoadsAndResolves) {
  std::string error;
  auto libc = DynamicLibrary::Open("libc.so.6", error);
  ASSERT_TRUE(libc) << error;
  EXPECT_NE(libc->Symbol("strlen"), nullptr);
  EXPECT_EQ(libc->Symbol("no_such_symbol_here"), nullptr);
}

TEST(DynamicLibraryTest, FailureCarriesTheSystemMessage) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.Path() / "not-a-library.so", "plain text");
  std::string error;
  EXPECT_FALSE(DynamicLibrary::Open(dir.Path() / "not-a-library.so", error));
  EXPECT_NE(error.find("not-a-library.so"), std::string::npos) << error;
  EXPECT_FALSE(DynamicLibrary::Open(dir.Path() / "missing.so", error));
  EXPECT_NE(error.find("missing.so"), std::string::npos) << error;
}

TEST(ModuleTest, OwnModuleIsThisProgram) {
  EXPECT_EQ(OwnModuleDir(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace vettra::platform
