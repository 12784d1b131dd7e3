/*
 * Works out the per-user folders from the environment, with the password database as the last
 * source of a home, and creates and checks private folders. An empty path means that no home is
 * known; it is passed on through the functions built on the home lookup, so callers must test for
 * it before appending a name. The query and the creation of a private folder share one ownership
 * test, applied to the folder a link leads to.
 */
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/norlith_error.h"
#include "platform/message_boxes.h"
#include "platform/text.h"

namespace vettra::platform {

namespace fs = std::filesystem;

namespace {
std::optional<std::string> PasswordHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // ERANGE means the entry did not fit. From 16384 bytes the buffer doubles at most six times, to
  // 1 MiB; after that the result stays null and counts as no home.
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (!found || !found->pw_dir || found->pw_dir[0] != '/') return std::nullopt;
  // Copied because pw_dir points into the local buffer.
  return std::string(found->pw_dir);
}

std::atomic<THomeLookup> homeLookup{&PasswordHome};
std::atomic<bool> noHomeSaid{false};

fs::path FromEnvOrHome(const char* variable, const char* underHome) {
  // A relative value is passed over as if the variable were unset.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const fs::path home = UserHomeDir();
  // Appending to an empty home would give a relative path such as ".cache", which would land in
  // the current folder.
  return home.empty() ? fs::path() : home / underHome;
}

// Another user's folder, or a link to one, may have been planted to feed the user's runs.
bool IsOwnFolder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}
}  // namespace

fs::path UserHomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  if (std::optional<std::string> home = homeLookup.load()()) return *home;
  // A shared folder such as /tmp would let other local users plant state and settings.
  if (!noHomeSaid.exchange(true)) {
    ShowMessage(MessageKind::Warning, u"Vettra",
                u"No home folder is known for this user: the saved state and the settings are "
                u"not used.");
  }
  return {};
}

THomeLookup InstallHomeLookup(THomeLookup lookup) {
  noHomeSaid = false;
  // Returns the lookup that was in force, so that the caller can put it back.
  return homeLookup.exchange(lookup ? lookup : &PasswordHome);
}

fs::path UserCacheDir() {
  return FromEnvOrHome("XDG_CACHE_HOME", ".cache");
}
fs::path UserDataDir() {
  return FromEnvOrHome("XDG_DATA_HOME", ".local/share");
}
fs::path UserConfigDir() {
  return FromEnvOrHome("XDG_CONFIG_HOME", ".config");
}

fs::path UserStateDir() {
  const fs::path cache = UserCacheDir();
  return cache.empty() ? fs::path() : cache / "Vettra";
}

fs::path SystemConfigDir() {
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && *dirs == '/') {
    std::string_view all(dirs);
    return fs::path(std::string(all.substr(0, all.find(':'))));
  }
  return "/etc/xdg";
}

bool IsOwnDir(const fs::path& dir) {
  struct stat info {};
  // With lstat a dangling link is not taken for a missing folder: it is found here and refused
  // when stat fails below.
  if (::lstat(dir.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISLNK(info.st_mode) && ::stat(dir.c_str(), &info) != 0) return false;
  return IsOwnFolder(info);
}

void EnsurePrivateDir(const fs::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  // Created as 0700 from the start, so it is at no moment open to others. EEXIST is accepted
  // because the checks below decide whether what stands there may be used. Failure to create the
  // parents shows up here too, as an error from mkdir.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw ENorlith("Cannot create folder " + dir.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0)
    throw ENorlith("Cannot create folder " + dir.string() + ": " + std::strerror(errno));
  const bool link = S_ISLNK(info.st_mode);
  if (link && ::stat(dir.c_str(), &info) != 0)
    throw ENorlith("Cannot use folder " + dir.string() + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode))
    throw ENorlith("Cannot create folder " + dir.string() + ": not a folder");
  if (!IsOwnFolder(info))
    throw ENorlith("Cannot use folder " + dir.string() + ": it belongs to another user");
  // The mode of a folder reached through a link is left as its owner set it.
  if (!link && (info.st_mode & 0777) != 0700) ::chmod(dir.c_str(), 0700);
}

fs::path ToPath(std::u16string_view text) {
  return fs::path(Utf16ToUtf8(text));
}
std::u16string FromPath(const fs::path& path) {
  return Utf8ToUtf16(path.string());
}

std::string LoginName() {
  for (const char* variable : {"USER", "LOGNAME"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return {};
}

}  // namespace vettra::platform
