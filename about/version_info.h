#pragma once

// The version block of a file: the fixed version record and the texts (company, description,
// versions...). The build embeds the block in a section of its own in the plug-in (see
// version_block.h), so it is read from the file on disk without loading the file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vettra {

// The fixed-size version record at the root of a block, 52 bytes.
struct TFixedFileInfo {
  uint32_t dwSignature;
  uint32_t dwStrucVersion;
  uint32_t dwFileVersionMS;
  uint32_t dwFileVersionLS;
  uint32_t dwProductVersionMS;
  uint32_t dwProductVersionLS;
  uint32_t dwFileFlagsMask;
  uint32_t dwFileFlags;
  uint32_t dwFileOS;
  uint32_t dwFileType;
  uint32_t dwFileSubtype;
  uint32_t dwFileDateMS;
  uint32_t dwFileDateLS;
};
static_assert(sizeof(TFixedFileInfo) == 52);

// The texts of a block; empty when absent.
struct TVersionStrings {
  std::u16string CompanyName;
  std::u16string FileDescription;
  std::u16string FileVersion;
  std::u16string InternalName;
  std::u16string LegalCopyright;
  std::u16string OriginalFilename;
  std::u16string ProductName;
  std::u16string ProductVersion;
  std::u16string Comments;
  std::u16string ShortFileVersion;  // "major.minor" of the fixed record's file version
};

// The raw block of the file; none when the file cannot be read or holds no block.
std::optional<std::string> ReadVersionBlock(const std::filesystem::path& aFileName);

// One value of a block by its path: "\" (the fixed record), "\VarFileInfo\Translation" (the
// language in the low and the code page in the high 16 bits) or
// "\StringFileInfo\<language><code page>\<key>" in hexadecimal (a UTF-16 text). Keys and hex
// digits are compared without regard to ASCII case. None when the block has no such value.
std::optional<std::string> QueryVersionValue(std::string_view aBlock, std::u16string_view aPath);

// Fill aStrings from the file's block; false (with empty texts) when it has none.
bool ReadVersionStrings(const std::filesystem::path& aFileName, TVersionStrings& aStrings);
// Copies the fixed record; true only when the block holds one of exactly 52 bytes.
bool ReadFixedFileInfo(const std::filesystem::path& aFileName, TFixedFileInfo& aInfo);

// The texts of the module that holds this code (the plug-in), read once and kept; null while
// they cannot be read (and tried again on the next call).
const TVersionStrings* ModuleVersionStrings();
// The file of that module.
std::filesystem::path OwnModuleFile();

}  // namespace vettra
