#pragma once

// Bytes kept in a private file of the temporary folder for a reader that reads by name (gettext),
// removed with the object.

#include <filesystem>
#include <string_view>

namespace vettra::host {

class TTempCopy {
 public:
  // Throws ENorlith when the copy cannot be written.
  explicit TTempCopy(std::string_view bytes);
  ~TTempCopy();
  TTempCopy(const TTempCopy&) = delete;
  TTempCopy& operator=(const TTempCopy&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vettra::host
