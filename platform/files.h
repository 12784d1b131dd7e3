#pragma once

// Reading whole files and writing them without ever leaving a half-written file behind.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vettra::platform {

// Reads the whole file; throws ENorlith naming the file and the system's reason.
std::string ReadWholeFile(const std::filesystem::path& path);

// Writes into a temporary file in the target's folder; Commit() renames it over the target.
// Destroying the writer without Commit() removes the temporary file and leaves the old file whole.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::filesystem::path& target);  // throws ENorlith
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);  // throws ENorlith
  void Commit();                       // throws ENorlith

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
};

// The one way this system writes a user's file: AtomicFileWriter, written and committed.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace vettra::platform
