#pragma once

// The stand-in for the registry: typed values under keys like "Software\Norlith\Vettra\Speller",
// kept in a JSON file per hive. Every read goes to the file, so that what one instance writes
// another one reads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/norlith_error.h"

namespace vettra::platform {

enum class SettingsHive { CurrentUser, LocalMachine };

// Raised when a value exists but holds another type than the one asked for.
class SettingsTypeError : public ENorlith {
 public:
  using ENorlith::ENorlith;
};

class SettingsStore {
 public:
  explicit SettingsStore(SettingsHive hive);
  explicit SettingsStore(std::filesystem::path file);  // a store in a file of its own (tests)

  const std::filesystem::path& File() const { return file_; }
  // The file exists but holds no settings (it reads as empty).
  bool Damaged() const;
  // The file is not a regular file of a settings file's size: it is never opened for reading
  // (a FIFO would block, a device never end) and reads as empty; reading says so once.
  bool NotASettingsFile() const;

  // std::nullopt when the key or value is missing or the file cannot be read.
  std::optional<std::u16string> ReadString(std::u16string_view key, std::u16string_view name) const;
  std::optional<int32_t> ReadInteger(std::u16string_view key, std::u16string_view name) const;

  // Throw ENorlith when the file cannot be written.
  void WriteString(std::u16string_view key, std::u16string_view name, std::u16string_view value);
  void WriteInteger(std::u16string_view key, std::u16string_view name, int32_t value);
  void DeleteValue(std::u16string_view key, std::u16string_view name);

 private:
  std::filesystem::path file_;
};

}  // namespace vettra::platform
