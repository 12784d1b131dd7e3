/*
 * Checks how the cache, config and data folders of a user are chosen, and which folders are
 * accepted as private to that user. The choice goes from the XDG variable to HOME, then to the
 * password database, and ends in an empty path with a warning when none of them answers. The
 * ownership tests reach a folder of another user both directly and through a link, and compare
 * that with a link to a folder of their own.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/norlith_error.h"
#include "platform/message_boxes.h"
#include "tests/support/test_support.h"

namespace vettra::platform {
namespace {

TEST(FoldersTest, FollowTheXdgVariables) {
  testing::ScopedUserDirs dirs;
  EXPECT_EQ(UserCacheDir(), dirs.Root() / "cache");
  EXPECT_EQ(UserDataDir(), dirs.Root() / "data");
  EXPECT_EQ(UserConfigDir(), dirs.Root() / "config");
  // With XDG_CACHE_HOME gone, the choice falls to .cache under HOME.
  testing::ScopedEnv unset("XDG_CACHE_HOME", nullptr);
  testing::ScopedEnv home("HOME", "/home/guest");
  EXPECT_EQ(UserCacheDir(), std::filesystem::path("/home/guest/.cache"));
}

// Without HOME the folders come from the password database, never from a folder all users
// share.
TEST(FoldersTest, WithoutHomeThePasswordDatabaseDecides) {
  testing::ScopedUserDirs dirs;
  testing::ScopedEnv cache("XDG_CACHE_HOME", nullptr);
  testing::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  testing::ScopedEnv data("XDG_DATA_HOME", nullptr);
  testing::ScopedEnv home("HOME", nullptr);
  const struct passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  // Copied into a path at once, because getpwuid returns static storage that a later lookup in the
  // password database may overwrite.
  const std::filesystem::path passwdHome = entry->pw_dir;
  EXPECT_EQ(UserCacheDir(), passwdHome / ".cache");
  EXPECT_EQ(UserConfigDir(), passwdHome / ".config");
  EXPECT_EQ(UserDataDir(), passwdHome / ".local/share");
  // A relative HOME counts as none: "tmp" would otherwise put the cache in tmp/.cache under
  // whatever the current directory is.
  testing::ScopedEnv relative("HOME", "tmp");
  EXPECT_EQ(UserCacheDir(), passwdHome / ".cache");
}

TEST(FoldersTest, WithNoHomeAtAllThereAreNoFoldersAndThatIsSaidOnce) {
  testing::ScopedUserDirs dirs;
  testing::ScopedEnv cache("XDG_CACHE_HOME", nullptr);
  testing::ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  testing::ScopedEnv home("HOME", nullptr);
  ScopedRecordingMessageBoxes boxes;
  // Unsetting HOME is not enough here, since the password database would still give a folder; this
  // lookup finds none.
  InstallHomeLookup([]() -> std::optional<std::string> { return std::nullopt; });
  EXPECT_EQ(UserCacheDir(), std::filesystem::path());
  EXPECT_EQ(UserConfigDir(), std::filesystem::path());
  // Taken out before the assertion below, which leaves the test at once on failure and would let
  // the lookup reach later tests.
  InstallHomeLookup(nullptr);
  // Two folders were asked for and both lookups failed, yet one warning is expected.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, MessageKind::Warning);
}

// As root the tests can hand a folder to another user; as anyone else they skip.
class ForeignFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no test sees foreign_ while it is still
    // empty.
    if (::getuid() != 0) GTEST_SKIP() << "needs root to own a folder as another user";
    foreign_ = dir_.Path() / "foreign";
    std::filesystem::create_directory(foreign_);
    ::chmod(foreign_.c_str(), 0755);
    // If the owner did not change, the folder would still be the test's own and the refusals below
    // would mean nothing, so the test stops here.
    ASSERT_EQ(::chown(foreign_.c_str(), 65534, 65534), 0);
  }
  mode_t ForeignMode() const {
    struct stat info {};
    ::stat(foreign_.c_str(), &info);
    // The mask drops the file type bits, so the result compares directly with a mode such as 0755.
    return info.st_mode & 0777;
  }
  testing::TempDir dir_;
  std::filesystem::path foreign_;
};

TEST_F(ForeignFolderTest, IsNeverTakenNorChanged) {
  EXPECT_FALSE(IsOwnDir(foreign_));
  EXPECT_THROW(EnsurePrivateDir(foreign_), ENorlith);
  const auto link = dir_.Path() / "Vettra";
  std::filesystem::create_directory_symlink(foreign_, link);
  EXPECT_FALSE(IsOwnDir(link));
  EXPECT_THROW(EnsurePrivateDir(link), ENorlith);
  // An accepted folder ends up with mode 0700, so 0755 here shows that neither refused call,
  // direct or through the link, changed the folder.
  EXPECT_EQ(ForeignMode(), 0755u);
}

TEST_F(ForeignFolderTest, LinkToOwnFolderIsFollowed) {
  const auto own = dir_.Path() / "own";
  std::filesystem::create_directory(own);
  const auto link = dir_.Path() / "Vettra";
  std::filesystem::create_directory_symlink(own, link);
  // The link is made by the same user as in the test above; only the owner of its target differs,
  // and that decides.
  EXPECT_TRUE(IsOwnDir(link));
  EXPECT_NO_THROW(EnsurePrivateDir(link));
  // A missing path counts as own: it belongs to no other user and can still be created.
  EXPECT_TRUE(IsOwnDir(dir_.Path() / "missing"));
}

TEST(FoldersTest, PrivateDirIsOwnerOnly) {
  testing::TempDir dir;
  // Neither "cache" nor "Vettra" exists yet, so the parent has to be made as well.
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
