#pragma once

#include <filesystem>

namespace vettra::platform {

// The file of the loaded module (shared library or program) that holds the given address.
std::filesystem::path ModuleFileName(const void* addressInModule);
// The file of this system's own module (the plug-in, or the test program linking it), and its
// folder. The plug-in's windows library, a module of its own, is told the plug-in's file.
std::filesystem::path OwnModuleFile();
std::filesystem::path OwnModuleDir();
void SetOwnModuleFile(const std::filesystem::path& file);

}  // namespace vettra::platform
