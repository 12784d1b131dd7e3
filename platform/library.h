#pragma once

// Run-time loading of a shared library.

#include <filesystem>
#include <memory>
#include <string>

namespace vettra::platform {

class DynamicLibrary {
 public:
  // Null when the library cannot be loaded; `error` then holds the system's message. With
  // `keepLoaded` the library stays mapped until the process ends (its finalisers then run at
  // exit): for libraries that bring toolkits which cannot be unloaded safely.
  static std::unique_ptr<DynamicLibrary> Open(const std::filesystem::path& path, std::string& error,
                                              bool keepLoaded = false);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Null when the library has no such symbol.
  void* Symbol(const char* name) const;
  // The file that holds the symbol as this library finds it (itself or a library it depends on,
  // by the path the loader took); empty when there is none.
  std::filesystem::path FileOfSymbol(const char* name) const;

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace vettra::platform
