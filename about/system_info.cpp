/*
 * Reads the processor, system and memory from Linux and leaves the wording to the rules functions.
 * A source that cannot be read gives an empty or zero result, or leads to the next source, so the
 * window can still open.
 */
#include "about/system_info.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <exception>
#include <optional>

#include "about/about_rules.h"
#include "about/about_settings.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace vettra {

namespace fs = std::filesystem;

namespace {

// Failure and an empty file look the same to callers, which treat both as nothing to read.
std::string ReadTextFile(const fs::path& aFile) {
  try {
    return platform::ReadWholeFile(aFile);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

TMemoryStatus ReadMemoryStatus() {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return {};
  const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  // The counts are in blocks of mem_unit bytes. Widening before the multiplication avoids overflow
  // where unsigned long has 32 bits: 4194304 blocks of 1024 bytes are 4 GiB.
  return {uint64_t{info.totalram} * unit, (uint64_t{info.freeram} + info.bufferram) * unit,
          uint64_t{info.totalswap} * unit, uint64_t{info.freeswap} * unit};
}

std::u16string ReadProcessorText() {
  if (std::optional<TProcessorId> id = ParseCpuInfo(ReadTextFile("/proc/cpuinfo")))
    return ProcessorTextFor(*id);
  struct utsname names {};
  return ::uname(&names) == 0 ? platform::Utf8ToUtf16(names.machine) : std::u16string();
}

std::u16string ReadSystemLine() {
  struct utsname names {};
  if (::uname(&names) != 0) return {};
  std::string osRelease = ReadTextFile("/etc/os-release");
  if (osRelease.empty()) osRelease = ReadTextFile("/usr/lib/os-release");
  return SystemLine(names.sysname, names.release, osRelease);
}

fs::path FindSystemInfoProgram() {
  const std::u16string configured = ReadAboutContacts().SystemInfoProgram;
  const char* path = std::getenv("PATH");
  if (!configured.empty()) {
    const fs::path program = platform::ToPath(configured);
    // An absolute path is taken or refused as it stands: if it is not executable, the known
    // programs are not tried instead.
    if (program.is_absolute()) return platform::IsExecutableFile(program) ? program : fs::path();
    const std::string name = program.string();
    // The view points into name, which must therefore outlive the search.
    const std::string_view names[] = {name};
    return platform::FindProgramOnPath(names, path ? path : "");
  }
  static constexpr std::string_view kKnownPrograms[] = {"gnome-system-monitor", "kinfocenter",
                                                        "hardinfo2", "hardinfo"};
  // getenv returns null when PATH is not set, hence the empty string.
  return platform::FindProgramOnPath(kKnownPrograms, path ? path : "");
}

}  // namespace vettra
