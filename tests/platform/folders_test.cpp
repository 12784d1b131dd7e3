#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_support.h"

namespace vettra::platform {
namespace {

TEST(FoldersTest, FollowTheXdgVariables) {
  testing::ScopedUserDirs dirs;
  EXPECT_EQ(UserCacheDir(), dirs.Root() / "cache");
  EXPECT_EQ(UserDataDir(), dirs.Root() / "data");
  EXPECT_EQ(UserConfigDir(), dirs.Root() / "config");
  testing::ScopedEnv unset("XDG_CACHE_HOME", nullptr);
  testing::ScopedEnv home("HOME", "/home/guest");
  EXPECT_EQ(UserCacheDir(), std::filesystem::path("/home/guest/.cache"));
}

TEST(FoldersTest, PrivateDirIsOwnerOnly) {
  testing::TempDir dir;
  auto state = dir.Path() / "cache" / "Vettra";
  EnsurePrivateDir(state);
  EnsurePrivateDir(state);  // existing is fine
  struct stat info {};
  ASSERT_EQ(stat(state.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(FoldersTest, PathsRoundTripThroughUtf16) {
  EXPECT_EQ(FromPath(ToPath(u"/tmp/Речник 1.txt")), u"/tmp/Речник 1.txt");
}

}  // namespace
}  // namespace vettra::platform
