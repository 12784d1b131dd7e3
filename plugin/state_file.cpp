/*
 * Keeps the working mode, the options and the window layout in one small record of fixed size, and
 * finds the folder and file names it is stored under. Reading goes from the file through a size
 * check to the parser, and saved options are then merged into the current ones. Writing either
 * builds a whole new record or replaces just the layout bytes of the existing one. File errors end
 * here as an empty path, no state or false.
 */
#include "plugin/state_file.h"

#include <exception>

#include "platform/files.h"
#include "platform/folders.h"

namespace vettra {

namespace {

// The caller guarantees four bytes from the offset on. The cast to unsigned char matters where
// char is signed: a byte 0x80 would otherwise spread ones over the higher bits. The bytes 2C 01 00
// 00 give 0x2C + 0x100 = 300.
uint32_t ReadLe32(std::string_view bytes, std::size_t offset) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return value;
}

// Writes the lowest bytes of the value, lowest first, over existing ones; the string never grows,
// so it must already reach offset + size.
void WriteLe(std::string& bytes, std::size_t offset, uint32_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Where the layout lies in the record: after the options, in bytes older versions left zero.
constexpr std::size_t kLayoutWidthOffset = 16;
constexpr std::size_t kLayoutHeightOffset = 20;
constexpr std::size_t kLayoutPanelOffset = 24;
constexpr std::size_t kLayoutMaximizedOffset = 28;

void WriteLayout(std::string& bytes, const TWindowLayout& layout) {
  WriteLe(bytes, kLayoutWidthOffset, static_cast<uint32_t>(layout.Width), 4);
  WriteLe(bytes, kLayoutHeightOffset, static_cast<uint32_t>(layout.Height), 4);
  WriteLe(bytes, kLayoutPanelOffset, static_cast<uint32_t>(layout.InstancePanelHeight), 4);
  WriteLe(bytes, kLayoutMaximizedOffset, layout.Maximized ? 1 : 0, 1);
}

}  // namespace

std::optional<TSavedState> ParseStateRecord(std::string_view bytes) {
  if (bytes.size() != kStateRecordSize) return std::nullopt;
  TSavedState state;
  // The mode is written as four bytes, but its value fits the lowest one, which is all that is
  // read back.
  state.WorkingMode = static_cast<uint8_t>(bytes[4]);
  const auto optionBits = static_cast<int32_t>(ReadLe32(bytes, 8));
  state.OptionBits = optionBits;
  // With zero or negative option bits the options stay empty, and RestoredOptions then returns the
  // current ones unchanged.
  if (optionBits > 0) state.Options = static_cast<int32_t>(ReadLe32(bytes, 12));
  state.Layout.Width = static_cast<int32_t>(ReadLe32(bytes, kLayoutWidthOffset));
  state.Layout.Height = static_cast<int32_t>(ReadLe32(bytes, kLayoutHeightOffset));
  state.Layout.InstancePanelHeight = static_cast<int32_t>(ReadLe32(bytes, kLayoutPanelOffset));
  // Any other byte there is damage, read as a window that was not maximized.
  state.Layout.Maximized = bytes[kLayoutMaximizedOffset] == 1;
  return state;
}

TVtSpellerOptions RestoredOptions(TVtSpellerOptions aCurrent, const TSavedState& aState) {
  if (!aState.Options) return aCurrent;
  return MergeSavedOptions(aCurrent, *aState.Options, aState.OptionBits);
}

std::string MakeStateRecord(uint8_t workingMode, int32_t options, const TWindowLayout& layout) {
  // Starts from zeros, so every byte that no field below covers is stored as zero.
  std::string bytes(kStateRecordSize, '\0');
  WriteLe(bytes, 0, kStateSignature, 2);
  WriteLe(bytes, 4, workingMode, 4);
  WriteLe(bytes, 8, static_cast<uint32_t>(kStateOptionBits), 4);
  WriteLe(bytes, 12, static_cast<uint32_t>(options), 4);
  WriteLayout(bytes, layout);
  return bytes;
}

std::filesystem::path StateFolderPath() {
  try {
    const std::filesystem::path folder = platform::UserStateDir();
    // A folder planted by another user (or a link to one) is never read from.
    return folder.empty() || platform::IsOwnDir(folder) ? folder : std::filesystem::path();
  } catch (const std::exception&) {
    return {};
  }
}

std::filesystem::path PrepareStateFolder() {
  std::filesystem::path folder = StateFolderPath();
  if (folder.empty()) return {};
  try {
    platform::EnsurePrivateDir(folder);
  } catch (const std::exception&) {
    return {};
  }
  return folder;
}

// The folder must not be empty: joined to an empty path, the result is the bare file name,
// relative to the current directory, and no longer counts as empty.
std::filesystem::path StateFilePath(const std::filesystem::path& folder) {
  return folder / kStateFileName;
}

std::filesystem::path WordFilePath(const std::filesystem::path& folder) {
  return folder / (std::string(kStateFileName) + kWordFileSuffix);
}

std::optional<TSavedState> ReadStateFile(const std::filesystem::path& file) {
  try {
    std::error_code ec;
    // The error code overload makes a missing or unreachable file an ordinary "no state" instead
    // of an exception.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // The size decides before anything is read, so a huge stray file costs nothing.
    if (std::filesystem::file_size(file, ec) != kStateRecordSize || ec) return std::nullopt;
    return ParseStateRecord(platform::ReadWholeFile(file));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool WriteStateFile(const std::filesystem::path& file, uint8_t workingMode, int32_t options,
                    const TWindowLayout& layout) {
  if (file.empty()) return false;
  try {
    platform::WriteFileAtomically(file, MakeStateRecord(workingMode, options, layout));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool WriteStateLayout(const std::filesystem::path& file, const TWindowLayout& layout,
                      uint8_t workingMode, int32_t options) {
  if (file.empty()) return false;
  try {
    std::string bytes;
    // The decisions of the last OK stay as they were saved, to the byte.
    if (ReadStateFile(file)) bytes = platform::ReadWholeFile(file);
    // Still empty when there was no valid record, and of another size if the file changed between
    // the two reads. In both cases a new record is built from the given mode and options, which
    // are otherwise ignored.
    if (bytes.size() != kStateRecordSize) bytes = MakeStateRecord(workingMode, options);
    // Replaces bytes 16 to 28 only, so the mode and options before them and whatever follows keep
    // their stored values.
    WriteLayout(bytes, layout);
    platform::WriteFileAtomically(file, bytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vettra
