#pragma once

// Reading whole files and writing them without ever leaving a half-written file behind.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vettra::platform {

// Why a whole file could not be read: the step that failed and the system's error number
// (EISDIR for a folder, at either step).
struct ReadFailure {
  enum class Step { Open, Read };
  Step step;
  int error;
};

// Reads the whole file into `bytes`, a regular file into one piece of its size; a file that
// grows meanwhile, a pipe or a file of no stated size (/proc) is read to its end. Returns what
// failed instead of the bytes, so that a caller can word the error its own way.
std::optional<ReadFailure> TryReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// The same; throws ENorlith naming the file and the system's reason.
std::string ReadWholeFile(const std::filesystem::path& path);

// Whether the path names a regular file that this process may run.
bool IsExecutableFile(const std::filesystem::path& aFile);

// The first of aNames that is an executable file in one of the folders of aSearchPath (a
// PATH-style list); empty when none is.
std::filesystem::path FindProgramOnPath(std::span<const std::string_view> aNames,
                                        std::string_view aSearchPath);

// The file a path names once its symbolic links are followed (a link whose file does not exist
// yet names the file it would create). Throws ENorlith for a loop of links.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// Writes into a temporary file in the folder of the file the target names (through its links);
// Commit() renames it over that file. Destroying the writer without Commit() removes the
// temporary file and leaves the old file whole. A new file gets the mode the umask gives, a
// replaced one keeps its own.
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
  int signalSlot_ = -1;
};

// The one way this system writes a user's file: AtomicFileWriter, written and committed.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// A program (never a library inside another's process) calls this once: SIGINT, SIGTERM and
// SIGPIPE then remove the writers' temporary files and those RemoveOnSignal names before the
// signal ends the program as it would have.
void RemoveTemporaryFilesOnSignals();

// Removes the files registered below now, for a program that ends without its destructors.
void RemoveRegisteredTemporaryFiles();

// Registers a temporary file for removal on those signals; returns its slot for Release.
int RemoveOnSignal(const char* path);
void ReleaseRemoveOnSignal(int slot);

}  // namespace vettra::platform
