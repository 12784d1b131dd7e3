/*
 * Turns a plug-in file on disk into a set of typed function pointers and copies out what the
 * plug-in declares about itself. Load is the one way to get a TPluginLibrary, since the
 * constructor is private, and it throws before returning unless every export was found, so
 * ReadDeclaration calls through the pointers without testing them. DefaultPath only picks a path,
 * which the caller hands to Load.
 */
#include "host/plugin_library.h"

#include <cstring>

#include "platform/module.h"
#include "platform/text.h"

namespace vettra::host {

// An index here is also an index into symbols in Load, where each slot is bound by hand to its
// field. Change the order in both places together: Bind accepts any symbol for any signature.
const char* const kExportNames[11] = {"GetFunctionName",  "GetNextResult",  "GetFirstResult",
                                      "ProcessSegment",   "ProcessEnd",     "ProcessBegin",
                                      "SetConfigFile",    "GetDeclareInfo", "GetNextFunction",
                                      "GetFirstFunction", "GetDeclareName"};

namespace {

// Reads a zero-terminated UTF-16 array of a fixed capacity without running past its end.
std::u16string FixedText(const char16_t* units, size_t capacity) {
  // An array with no zero in it yields all of its capacity units.
  size_t length = 0;
  while (length < capacity && units[length] != 0) ++length;
  return std::u16string(units, length);
}

template <typename Fn>
void Bind(Fn& target, void* symbol) {
  // The symbol's bits are copied as they are, which needs both kinds of pointer to have one size.
  static_assert(sizeof(Fn) == sizeof(void*));
  std::memcpy(&target, &symbol, sizeof symbol);
}

}  // namespace

std::filesystem::path TPluginLibrary::DefaultPath() {
  constexpr char kFileName[] = "VettraQASpellerH_bg_BG.so";
  const std::filesystem::path programDir = platform::OwnModuleDir();
  const std::filesystem::path beside = programDir / kFileName;
  const std::filesystem::path installed =
      (programDir / VETTRA_PRIVATE_DIR_FROM_BIN / kFileName).lexically_normal();
  // With an error code, a folder that cannot be examined counts as not holding the file, and the
  // search goes on instead of throwing a filesystem error.
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  if (std::filesystem::exists(installed, error)) return installed;
  throw EPluginError("plug-in not found beside the program (" + beside.string() + ") nor in " +
                     installed.string() + "; --plugin names another");
}

std::unique_ptr<TPluginLibrary> TPluginLibrary::Load(const std::filesystem::path& path) {
  std::string name = path.string();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) throw EPluginError(name + ": plug-in not found");
  if (!std::filesystem::is_regular_file(path, error))
    throw EPluginError(name + ": the plug-in is not a file");

  // std::make_unique cannot reach the private constructor.
  std::unique_ptr<TPluginLibrary> plugin(new TPluginLibrary);
  plugin->path_ = path;
  std::string reason;
  // A path without a slash would make the loader search its folders instead of taking the file.
  std::filesystem::path loadPath =
      path.has_parent_path() ? path : std::filesystem::path(".") / path;
  // The plug-in brings Qt, whose exit handlers and thread pools do not survive an unload; it
  // stays mapped, and its finalisers (which free the declaration) run when the program ends.
  plugin->library_ = platform::DynamicLibrary::Open(loadPath, reason, /*keepLoaded=*/true);
  if (!plugin->library_) {
    // The loader's reason may span several lines, while the error has to stay on one.
    for (char& c : reason)
      if (c == '\n') c = ' ';
    throw EPluginError(name + ": not a loadable shared library (" + reason + ")");
  }

  void* symbols[11];
  // Gathers all absent names before throwing, so that one error lists them together.
  std::string missing;
  for (int i = 0; i < 11; ++i) {
    symbols[i] = plugin->library_->Symbol(kExportNames[i]);
    if (!symbols[i]) missing += std::string(missing.empty() ? "" : ", ") + kExportNames[i];
  }
  if (!missing.empty())
    throw EPluginError(name + ": not a QA plug-in, missing exports: " + missing);

  TPluginExports& e = plugin->exports_;
  Bind(e.GetFunctionName, symbols[0]);
  Bind(e.GetNextResult, symbols[1]);
  Bind(e.GetFirstResult, symbols[2]);
  Bind(e.ProcessSegment, symbols[3]);
  Bind(e.ProcessEnd, symbols[4]);
  Bind(e.ProcessBegin, symbols[5]);
  Bind(e.SetConfigFile, symbols[6]);
  Bind(e.GetDeclareInfo, symbols[7]);
  Bind(e.GetNextFunction, symbols[8]);
  Bind(e.GetFirstFunction, symbols[9]);
  Bind(e.GetDeclareName, symbols[10]);
  return plugin;
}

std::filesystem::path TPluginLibrary::RealFolder() const {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path_, error);
  // When the links cannot be resolved, the folder of the path as given is used, made absolute.
  return (error ? std::filesystem::absolute(path_, error) : real).parent_path();
}

TPluginDeclaration TPluginLibrary::ReadDeclaration() const {
  TPluginDeclaration d;
  d.Name = platform::ZeroTerminated(exports_.GetDeclareName());
  // Without a declaration block the numbers stay 0, the flags false and both texts empty.
  if (const TQAPluginDeclareInfo* info = exports_.GetDeclareInfo()) {
    d.StructVersion = info->StructVersion;
    d.Description = FixedText(info->Description, 256);
    d.Keywords = FixedText(info->Keywords, 256);
    d.Version = info->Version;
    d.SourceLang = info->SourceLang;
    d.TargetLang = info->TargetLang;
    d.AllowsUnicode = info->AllowsUnicode != 0;
    d.AllowsAnsi = info->AllowsAnsi != 0;
  }
  // Bounded, so that a plug-in whose enumeration never ends cannot hang the host.
  for (int32_t n = exports_.GetFirstFunction(); n != 0 && d.Functions.size() < 1000;
       n = exports_.GetNextFunction()) {
    // The number 0 ends the walk, and a null name is kept as an empty one, since a std::string
    // cannot be built from null.
    const char* fname = exports_.GetFunctionName(n);
    d.Functions.push_back({n, fname ? fname : ""});
  }
  return d;
}

}  // namespace vettra::host
