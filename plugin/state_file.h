#pragma once

// The QA function's saved settings between runs: working mode, exclusion options and the review
// window's layout in one 256-byte little-endian record, kept in the per-user state folder beside
// the word file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/speller_options.h"
#include "review/window_layout.h"

namespace vettra {

constexpr std::size_t kStateRecordSize = 256;
constexpr uint16_t kStateSignature = 0x5AA5;
constexpr int32_t kStateOptionBits = kVtSpellerOptionCount;

inline constexpr char kStateFileName[] = "VettraQASpellerF1.cfg";
inline constexpr char kWordFileSuffix[] = ".items";

// What a saved record restores. The signature is not part of it: a record with another one is
// used all the same, as older files may carry one.
struct TSavedState {
  uint8_t WorkingMode = 0;         // lowest byte of the stored 32-bit mode
  std::optional<int32_t> Options;  // only when the stored option count is greater than 0
  int32_t OptionBits = 0;          // the stored option count
  // As stored: zeros in a file of an older version; the window checks the values.
  TWindowLayout Layout;
};

// The options after reading aState: the bits the file's writer knew come from the file, the
// others keep their value in aCurrent.
TVtSpellerOptions RestoredOptions(TVtSpellerOptions aCurrent, const TSavedState& aState);

// Null unless `bytes` is exactly one record.
std::optional<TSavedState> ParseStateRecord(std::string_view bytes);
// A zeroed record with signature, mode, option count, options and layout.
std::string MakeStateRecord(uint8_t workingMode, int32_t options, const TWindowLayout& layout = {});

// The state folder: "Vettra" in the per-user cache folder; empty when there is none or when it
// is not the user's own folder.
std::filesystem::path StateFolderPath();
// The same folder, created (private to the user) if missing; empty when that fails, in which case
// no state file is read or written.
std::filesystem::path PrepareStateFolder();

std::filesystem::path StateFilePath(const std::filesystem::path& folder);
std::filesystem::path WordFilePath(const std::filesystem::path& folder);

// Null when the file is missing, unreadable or not exactly one record. Never throws.
std::optional<TSavedState> ReadStateFile(const std::filesystem::path& file);
// Replaces the file atomically; false when it could not be written. Never throws.
bool WriteStateFile(const std::filesystem::path& file, uint8_t workingMode, int32_t options,
                    const TWindowLayout& layout);
// The layout alone, after a review that was not closed with OK: the file's record keeps its
// other bytes; when there is no record, one is made with workingMode and options. Replaces the
// file atomically; false when it could not be written. Never throws.
bool WriteStateLayout(const std::filesystem::path& file, const TWindowLayout& layout,
                      uint8_t workingMode, int32_t options);

}  // namespace vettra
