/*
 * Ties a loaded library to an object whose destructor gives the handle back. Addresses got from it
 * must not be used after that unless the library stays loaded.
 */
#include "platform/library.h"

#include <dlfcn.h>

namespace vettra::platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Open(const std::filesystem::path& path,
                                                     std::string& error, bool keepLoaded) {
  // Drops any earlier message, so that the one read below belongs to this load.
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0));
  if (!handle) {
    const char* message = dlerror();
    error = message ? message : "cannot load " + path.string();
    return nullptr;
  }
  error.clear();
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
  dlclose(handle_);
}

void* DynamicLibrary::Symbol(const char* name) const {
  return dlsym(handle_, name);
}

std::filesystem::path DynamicLibrary::FileOfSymbol(const char* name) const {
  Dl_info info{};
  void* symbol = dlsym(handle_, name);
  // dladdr maps the address back to the file it lies in.
  if (!symbol || dladdr(symbol, &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

}  // namespace vettra::platform
