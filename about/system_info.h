#pragma once

// What the About box says about the computer, read from this system: the processor from
// /proc/cpuinfo, the system from uname and os-release, the memory from sysinfo; and the
// system-information program to start.

#include <cstdint>
#include <filesystem>
#include <string>

namespace vettra {

struct TMemoryStatus {
  uint64_t TotalPhys = 0;
  uint64_t AvailPhys = 0;
  uint64_t TotalPageFile = 0;  // swap
  uint64_t AvailPageFile = 0;
};

TMemoryStatus ReadMemoryStatus();
// ProcessorTextFor the first processor; the machine's name from uname when /proc/cpuinfo names
// no processor family (as on processors other than x86).
std::u16string ReadProcessorText();
std::u16string ReadSystemLine();

// The program that the settings name (value "SystemInfoProgram" of the About box's key), else
// the first system-information program found on PATH; empty when there is none.
std::filesystem::path FindSystemInfoProgram();

}  // namespace vettra
