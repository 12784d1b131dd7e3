#pragma once

// What the tests share: the folders of the build and the data, and a scope that gives a test
// per-user folders of its own.

#include <filesystem>
#include <string>

namespace vettra::testing {

std::filesystem::path BinDir();       // the plug-in, the wrapper, the dictionaries, the host
std::filesystem::path TestDataDir();  // tests/data
std::filesystem::path CorpusDir();    // the PO corpus
std::filesystem::path DictDir();      // the system's Hunspell dictionaries

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and XDG_CONFIG_DIRS at fresh folders for
// the lifetime of the object and restores them afterwards.
class ScopedUserDirs {
 public:
  ScopedUserDirs();
  ~ScopedUserDirs();
  const std::filesystem::path& Root() const { return root_.Path(); }

 private:
  TempDir root_;
  std::string saved_[4];
  bool had_[4] = {};
};

// Sets one environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // null value unsets
  ~ScopedEnv();

 private:
  std::string name_;
  std::string saved_;
  bool had_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vettra::testing
