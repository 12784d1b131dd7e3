#pragma once

// The About box's naming rules, as pure functions of the values the system reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "about/version_info.h"

namespace vettra {

// The file description without the maker's "Norlith " in front; the application's title when
// the description is empty.
std::u16string AboutTitle(std::u16string_view aFileDescription,
                          std::u16string_view aApplicationTitle);

// "Version a.b Build (c.d)" from the product version; 1.0.0.0 when there is no record.
std::u16string VersionLine(const TFixedFileInfo* aInfo);

// "INTEL 80486 B3", "INTEL Pentium Model 15 Stepping 6": processor level and revision.
std::u16string ProcessorText(uint32_t aLevel, uint32_t aRevision);

enum class TOsPlatform { Win32s, Windows9x, WindowsNT };
enum class TProductType { Workstation = 1, DomainController = 2, Server = 3 };

// The system's name by the version table; aProductType is none when it could not be read.
std::u16string WindowsVersionName(TOsPlatform aPlatform, uint32_t aMajor, uint32_t aMinor,
                                  std::optional<TProductType> aProductType);
// "<name> <major>.<minor> Build <build>  <service pack>" for "Windows NT" and "Windows",
// "<name> Build <build>  <service pack>" for the others.
std::u16string WindowsVersionLine(std::u16string_view aName, uint32_t aMajor, uint32_t aMinor,
                                  uint32_t aBuild, std::u16string_view aServicePack);

// The running system in the same line form: the kernel's name, the first three numbers of its
// release as major, minor and build, and the distribution's name from os-release in the place
// of the service pack.
std::u16string SystemLine(std::string_view aKernelName, std::string_view aKernelRelease,
                          std::string_view aOsReleaseText);
// PRETTY_NAME of an os-release text, else NAME, else empty.
std::string OsReleaseName(std::string_view aOsReleaseText);

// Processor level and revision from /proc/cpuinfo text: the first processor's family, and its
// model and stepping as the high and low byte of the revision; with its maker ("GenuineIntel")
// and its name. None without a family.
struct TProcessorId {
  uint32_t Level;
  uint32_t Revision;
  std::string Vendor;
  std::string ModelName;
};
std::optional<TProcessorId> ParseCpuInfo(std::string_view aCpuInfoText);

// ProcessorText for an Intel processor (or one whose maker is not known); any other maker's
// processor is named by its own name, followed by the same model and stepping.
std::u16string ProcessorTextFor(const TProcessorId& aProcessor);

// Bytes as kilobytes, rounded, in groups of three with aSeparator ("8,192").
std::u16string MemoryKbText(uint64_t aBytes, std::u16string_view aSeparator);

// The address lines joined with a blank, every blank made "+", put for the "%s" of aTemplate.
std::u16string MapSearchAddress(std::u16string_view aTemplate, std::u16string_view aAddress1,
                                std::u16string_view aAddress2);

}  // namespace vettra
