/*
 * Checks loading shared libraries, finding symbols in them, and finding the folder of the running
 * module. Open gives a library or, on failure, an empty result with the reason in the error
 * string. The successful cases use the C and C++ runtime libraries of the system, so no library
 * has to be built for them.
 */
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

// A symbol is found in the library itself or in one it depends on, and named by that file.
TEST(DynamicLibraryTest, NamesTheFileThatHoldsASymbol) {
  std::string error;
  auto cxx = DynamicLibrary::Open("libstdc++.so.6", error);
  ASSERT_TRUE(cxx) << error;
  // This is the mangled name of std::terminate(), defined in libstdc++ itself; strlen, asked of
  // the same library, comes from libc and must be reported there.
  EXPECT_EQ(cxx->FileOfSymbol("_ZSt9terminatev").filename(), "libstdc++.so.6");
  EXPECT_EQ(cxx->FileOfSymbol("strlen").filename(), "libc.so.6");
  EXPECT_TRUE(std::filesystem::is_regular_file(cxx->FileOfSymbol("strlen")));
  // An unknown symbol gives an empty path, not an error.
  EXPECT_EQ(cxx->FileOfSymbol("no_such_symbol_here"), std::filesystem::path());
}

TEST(DynamicLibraryTest, FailureCarriesTheSystemMessage) {
  testing::TempDir dir;
  // This file exists but is no shared object, so loading fails on its content, while missing.so
  // fails because nothing is there; both messages must name the file.
  testing::WriteFileBytes(dir.Path() / "not-a-library.so", "plain text");
  std::string error;
  EXPECT_FALSE(DynamicLibrary::Open(dir.Path() / "not-a-library.so", error));
  EXPECT_NE(error.find("not-a-library.so"), std::string::npos) << error;
  EXPECT_FALSE(DynamicLibrary::Open(dir.Path() / "missing.so", error));
  EXPECT_NE(error.find("missing.so"), std::string::npos) << error;
}

TEST(ModuleTest, OwnModuleIsThisProgram) {
  // /proc/self/exe is a link to the running program, and canonical resolves it, so the check does
  // not depend on the current directory.
  EXPECT_EQ(OwnModuleDir(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace vettra::platform
