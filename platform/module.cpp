#include "platform/module.h"

#include <dlfcn.h>

namespace vettra::platform {

std::filesystem::path ModuleFileName(const void* addressInModule) {
  Dl_info info{};
  if (dladdr(addressInModule, &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path(info.dli_fname) : path;
}

namespace {
const char ownModuleMarker = 0;
}

std::filesystem::path OwnModuleDir() {
  return ModuleFileName(&ownModuleMarker).parent_path();
}

}  // namespace vettra::platform
