#pragma once

#include <filesystem>

namespace vettra::platform {

// The file of the loaded module (shared library or program) that holds the given address.
std::filesystem::path ModuleFileName(const void* addressInModule);
// The folder of this system's own module (the plug-in, or the test program linking it).
std::filesystem::path OwnModuleDir();

}  // namespace vettra::platform
