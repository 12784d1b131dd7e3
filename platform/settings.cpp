#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <optional>

#include <system_error>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/text.h"

namespace vettra::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// No user folder: no file, so nothing is read and nothing written.
fs::path HiveFile(SettingsHive hive) {
  fs::path dir = hive == SettingsHive::CurrentUser ? UserConfigDir() : SystemConfigDir();
  return dir.empty() ? fs::path() : dir / "vettra" / "settings.json";
}

// Keys hold values, never deeper structures; a file nested far beyond that is damaged (or
// hostile: copying and freeing such a value recurses once per level).
constexpr int kMaxNesting = 16;

struct TTooDeep : std::exception {};

// Far more than any settings file holds; a larger one is no settings file.
constexpr off_t kMaxSettingsSize = 1 << 20;

// Why the file cannot be a settings file (a FIFO would block the read for good, a device
// would never end), or empty when it can. Looked at without opening it.
std::string Unfit(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {};
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  if (info.st_size > kMaxSettingsSize) return "is larger than a settings file can be";
  return {};
}

std::atomic<bool> unfitSaid{false};

// The bytes of a settings file: opened without blocking, read only when it is a regular file of
// a settings file's size. A file that is not one is said once and read as no file.
std::optional<std::string> ReadSettingsBytes(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string why = ::fstat(fd, &info) != 0           ? "cannot be read"
                    : !S_ISREG(info.st_mode)          ? "is not a regular file"
                    : info.st_size > kMaxSettingsSize ? "is larger than a settings file can be"
                                                      : "";
  std::string bytes;
  if (why.empty()) {
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.append(chunk, static_cast<size_t>(n));
      if (bytes.size() > static_cast<size_t>(kMaxSettingsSize)) {
        why = "is larger than a settings file can be";
        break;
      }
    }
  }
  ::close(fd);
  if (why.empty()) return bytes;
  if (!unfitSaid.exchange(true)) {
    ShowMessage(
        MessageKind::Error, u"Vettra",
        u"The settings file " + FromPath(file) + u" " + Utf8ToUtf16(why) + u": it is not used.");
  }
  return std::nullopt;
}

// The settings of an existing file; null when it holds none (damaged, unreadable, too deep).
std::optional<json> Parse(const fs::path& file) {
  try {
    const std::optional<std::string> bytes = ReadSettingsBytes(file);
    if (!bytes) return std::nullopt;
    json all = json::parse(*bytes, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxNesting) throw TTooDeep();
      return true;
    });
    if (all.is_object()) return all;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

bool Exists(const fs::path& file) {
  std::error_code ec;
  return !file.empty() && fs::exists(file, ec);
}

// A missing or damaged file reads as an empty store, as a missing registry key does.
json Load(const fs::path& file) {
  if (!Exists(file)) return json::object();
  return Parse(file).value_or(json::object());
}

const json* Find(const json& all, std::u16string_view key, std::u16string_view name) {
  auto k = all.find(Utf16ToUtf8(key));
  if (k == all.end() || !k->is_object()) return nullptr;
  auto v = k->find(Utf16ToUtf8(name));
  return v == k->end() ? nullptr : &*v;
}

std::string Describe(std::u16string_view key, std::u16string_view name) {
  return Utf16ToUtf8(key) + "\\" + Utf16ToUtf8(name);
}
}  // namespace

SettingsStore::SettingsStore(SettingsHive hive) : file_(HiveFile(hive)) {}
SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {}

std::optional<std::u16string> SettingsStore::ReadString(std::u16string_view key,
                                                        std::u16string_view name) const {
  json all = Load(file_);
  const json* value = Find(all, key, name);
  if (!value) return std::nullopt;
  if (!value->is_string())
    throw SettingsTypeError("Invalid data type for '" + Describe(key, name) + "'");
  return Utf8ToUtf16(value->get<std::string>());
}

std::optional<int32_t> SettingsStore::ReadInteger(std::u16string_view key,
                                                  std::u16string_view name) const {
  json all = Load(file_);
  const json* value = Find(all, key, name);
  if (!value) return std::nullopt;
  if (!value->is_number_integer())
    throw SettingsTypeError("Invalid data type for '" + Describe(key, name) + "'");
  return static_cast<int32_t>(value->get<int64_t>());
}

namespace {
void Store(const fs::path& file, std::u16string_view key, std::u16string_view name,
           const json* value) {
  if (file.empty()) throw ENorlith("There is no settings folder for this user");
  json all = Load(file);
  json& section = all[Utf16ToUtf8(key)];
  if (!section.is_object()) section = json::object();
  if (value)
    section[Utf16ToUtf8(name)] = *value;
  else
    section.erase(Utf16ToUtf8(name));
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  WriteFileAtomically(file, all.dump(2) + "\n");
}
}  // namespace

void SettingsStore::WriteString(std::u16string_view key, std::u16string_view name,
                                std::u16string_view value) {
  json v = Utf16ToUtf8(value);
  Store(file_, key, name, &v);
}

void SettingsStore::WriteInteger(std::u16string_view key, std::u16string_view name, int32_t value) {
  json v = value;
  Store(file_, key, name, &v);
}

bool SettingsStore::Damaged() const {
  return Exists(file_) && !Parse(file_);
}

bool SettingsStore::NotASettingsFile() const {
  return Exists(file_) && !Unfit(file_).empty();
}

void SettingsStore::DeleteValue(std::u16string_view key, std::u16string_view name) {
  Store(file_, key, name, nullptr);
}

}  // namespace vettra::platform
