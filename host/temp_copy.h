#pragma once

// Bytes kept in a private file of the temporary folder for a reader that reads by name (gettext):
// an unnamed file read through its descriptor's path, gone with the object or the program.

#include <filesystem>
#include <string>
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
  void Remove();
  std::filesystem::path path_;
  std::string named_;  // the name still in the folder, when the system offers no other way
  int fd_ = -1;
  int signalSlot_ = -1;
};

}  // namespace vettra::host
