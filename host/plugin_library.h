#pragma once

// The plug-in as the host sees it: a shared library with eleven C entry points, its
// declaration block and its list of QA functions.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/library.h"
#include "plugin/host_records.h"

namespace vettra::host {

struct TPluginExports {
  const char* (*GetFunctionName)(int32_t function) = nullptr;
  void* (*GetNextResult)(int32_t function) = nullptr;
  void* (*GetFirstResult)(int32_t function) = nullptr;
  void* (*ProcessSegment)(int32_t function, TQASegmentInfo segment) = nullptr;
  void (*ProcessEnd)(int32_t function) = nullptr;
  void (*ProcessBegin)(int32_t function, void* params) = nullptr;
  void (*SetConfigFile)(const char* fileName) = nullptr;
  TQAPluginDeclareInfo* (*GetDeclareInfo)() = nullptr;
  int32_t (*GetNextFunction)() = nullptr;
  int32_t (*GetFirstFunction)() = nullptr;
  const char16_t* (*GetDeclareName)() = nullptr;
};

struct TPluginFunction {
  int32_t Number = 0;
  std::string Name;  // as the plug-in gives it (8-bit)
};

struct TPluginDeclaration {
  std::u16string Name;
  std::u16string Description;
  std::u16string Keywords;
  uint16_t StructVersion = 0;
  uint16_t Version = 0;
  uint16_t SourceLang = 0;
  uint16_t TargetLang = 0;
  bool AllowsUnicode = false;
  bool AllowsAnsi = false;
  std::vector<TPluginFunction> Functions;
};

class EPluginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPluginLibrary {
 public:
  // The default plug-in: VettraQASpellerH_bg_BG.so beside the program (a build folder or a copy
  // of it), else in the installed private folder reached from the program's folder. Throws
  // EPluginError naming both places when neither holds it.
  static std::filesystem::path DefaultPath();

  // Loads the library and binds the eleven exports. A missing file, a file that is no shared
  // library or one that lacks an export throws EPluginError with one line naming the file.
  static std::unique_ptr<TPluginLibrary> Load(const std::filesystem::path& path);

  const std::filesystem::path& Path() const { return path_; }
  // The folder the library file really lies in, through any links to it: its dictionary and
  // wrapper lie there.
  std::filesystem::path RealFolder() const;
  const TPluginExports& Exports() const { return exports_; }
  // Reads the declaration block and enumerates the functions.
  TPluginDeclaration ReadDeclaration() const;

 private:
  TPluginLibrary() = default;
  std::filesystem::path path_;
  std::unique_ptr<platform::DynamicLibrary> library_;
  TPluginExports exports_;
};

// The names of the eleven exports, in ordinal order.
extern const char* const kExportNames[11];

}  // namespace vettra::host
