#pragma once

// The zip container of the office file formats, through libzip: a new package built in memory,
// and one part of an existing package file rewritten.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vettra {

struct TZipPart {
  std::string Name;
  std::string Bytes;
};

// The package's bytes, the parts deflated in the given order; throws ENorlith.
std::string ZipPackage(const std::vector<TZipPart>& aParts);

// Replaces the part aName of the package file by aEdit of its bytes; libzip writes the new
// package beside the old one and renames it over it. A part that aEdit leaves as it was is not
// written. Throws ENorlith, leaving the file as it was.
void EditZipPart(const std::filesystem::path& aFile, const char* aName,
                 const std::function<std::string(std::string)>& aEdit);

}  // namespace vettra
