/*
 * Provides the build's folder paths, temporary folders, scoped environment changes and whole-file
 * reading and writing. The folder paths are compiled in as macros. The scoped classes save the old
 * values in the constructor and put them back in the destructor, so scopes over the same variable
 * have to end in reverse order.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/files.h"

namespace vettra::testing {

namespace fs = std::filesystem;

fs::path BinDir() {
  return VETTRA_BIN_DIR;
}
fs::path TestDataDir() {
  return VETTRA_TEST_DATA_DIR;
}
fs::path CorpusDir() {
  return VETTRA_CORPUS_DIR;
}
fs::path DictDir() {
  return VETTRA_DICT_DIR;
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vettra-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in the buffer itself, so pattern holds the real name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // With an error code a failed removal is ignored instead of throwing out of the destructor.
  fs::remove_all(path_, ec);
}

namespace {
const char* const kUserVars[4] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                  "XDG_CONFIG_DIRS"};
// Entry i is the folder for variable i of kUserVars.
const char* const kUserDirs[4] = {"config", "cache", "data", "etc-xdg"};
}  // namespace

ScopedUserDirs::ScopedUserDirs() {
  for (int i = 0; i < 4; ++i) {
    if (const char* old = std::getenv(kUserVars[i])) {
      had_[i] = true;
      saved_[i] = old;
    }
    fs::path dir = root_.Path() / kUserDirs[i];
    fs::create_directories(dir);
    setenv(kUserVars[i], dir.c_str(), 1);
  }
}

// root_ is destroyed after this body, so the variables are restored before the folders go.
ScopedUserDirs::~ScopedUserDirs() {
  for (int i = 0; i < 4; ++i) {
    if (had_[i])
      setenv(kUserVars[i], saved_[i].c_str(), 1);
    else
      unsetenv(kUserVars[i]);
  }
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  // Keeps an unset variable apart from one set to an empty string.
  had_ = old != nullptr;
  if (had_) saved_ = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), saved_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

std::string ReadFileBytes(const fs::path& path) {
  return platform::ReadWholeFile(path);
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vettra::testing
