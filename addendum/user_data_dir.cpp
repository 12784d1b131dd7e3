#include "addendum/user_data_dir.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "base/norlith_error.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace vettra {

namespace fs = std::filesystem;

int UserDataCSIDL = CSIDL_APPDATA;

namespace {

std::optional<std::u16string>& UserDataDirCache() {
  static std::optional<std::u16string> cache;
  return cache;
}

std::u16string WithDelimiter(std::u16string aFolder) {
  if (aFolder.empty() || aFolder.back() != u'/') aFolder += u'/';
  return aFolder;
}

}  // namespace

std::u16string GetExeBaseName() {
  static const std::u16string name = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return platform::ToLowerInvariant(platform::FromPath(ec ? fs::path() : exe.stem()));
  }();
  return name;
}

std::u16string GetUserDataDir() {
  if (UserDataCSIDL != CSIDL_APPDATA) throw ENorlith("Bad UserData CSIDL");
  const fs::path base = platform::UserDataDir();
  // With no home folder there is no application-data folder; a relative path would land in
  // whatever folder the host runs in.
  if (base.empty()) throw ENorlith("UserData Directory not found");
  std::error_code ec;
  // A missing application-data folder is made, as the desktop's own programs do; one that
  // exists as something other than a folder cannot hold ours.
  if (fs::exists(base, ec) && !fs::is_directory(base, ec))
    throw ENorlith("UserData Directory not found");
  const fs::path folder = base / "Norlith" / platform::ToPath(GetExeBaseName());
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) throw ENorlith("Cannot create UserData directory");
  return WithDelimiter(platform::FromPath(folder));
}

std::u16string CachedUserDataDir() {
  std::optional<std::u16string>& cache = UserDataDirCache();
  if (!cache) cache = GetUserDataDir();
  return *cache;
}

void ResetUserDataDirCache() {
  UserDataDirCache().reset();
}

std::u16string DefaultAddendumsDir() {
  return WithDelimiter(CachedUserDataDir()) + u"Addendums/";
}

}  // namespace vettra
