#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

namespace vettra::platform {

std::filesystem::path ModuleFileName(const void* addressInModule) {
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      !info.dli_fname)
    return {};
  std::error_code ec;
  // The main program has no name of its own in the loader's list (dladdr then gives argv[0],
  // a bare name when the program was found through PATH); the kernel knows its file.
  if (map && map->l_name && map->l_name[0] == '\0') {
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe;
  }
  std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path(info.dli_fname) : path;
}

namespace {
const char ownModuleMarker = 0;

std::filesystem::path& OwnModuleTold() {
  static std::filesystem::path file;
  return file;
}
}  // namespace

std::filesystem::path OwnModuleFile() {
  const std::filesystem::path& told = OwnModuleTold();
  return told.empty() ? ModuleFileName(&ownModuleMarker) : told;
}

std::filesystem::path OwnModuleDir() {
  return OwnModuleFile().parent_path();
}

void SetOwnModuleFile(const std::filesystem::path& file) {
  OwnModuleTold() = file;
}

}  // namespace vettra::platform
