#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/norlith_error.h"
#include "platform/text.h"

namespace vettra::platform {

namespace fs = std::filesystem;

namespace {
fs::path FromEnvOrHome(const char* variable, const char* underHome) {
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / underHome;
}
}  // namespace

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

void EnsurePrivateDir(const fs::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw ENorlith("Cannot create folder " + dir.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw ENorlith("Cannot create folder " + dir.string() + ": not a folder");
  if ((info.st_mode & 0777) != 0700 && info.st_uid == ::getuid()) ::chmod(dir.c_str(), 0700);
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
