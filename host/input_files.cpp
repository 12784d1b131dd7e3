/*
 * Turns command line arguments into a flat list of file paths. Plain arguments pass straight
 * through; a folder is walked, with IsHidden pruning the walk and TakenFromFolder choosing by path
 * and format. Each folder's finds are sorted on their own, so the order of the arguments holds.
 */
#include "host/input_files.h"

#include <algorithm>
#include <filesystem>

namespace vettra::host {

namespace {

namespace fs = std::filesystem;

bool IsHidden(const fs::path& path) {
  const std::string name = path.filename().string();
  // The length test keeps a bare "." from counting as hidden.
  return name.size() > 1 && name[0] == '.';
}

bool TakenFromFolder(const fs::path& path, std::optional<TInputFormat> format) {
  const std::optional<TInputFormat> kind = FormatFromPath(path);
  if (!kind || IsTemplatePath(path)) return false;
  // A given format decides before the .txt test, so .txt files of that kind are taken too.
  if (format) return kind == format;
  return !HasExtension(path, "txt");
}

}  // namespace

std::vector<std::string> ExpandFolders(const std::vector<std::string>& args,
                                       std::optional<TInputFormat> format,
                                       std::vector<std::string>& problems) {
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    std::error_code error;
    if (arg == "-" || !fs::is_directory(arg, error)) {
      files.push_back(arg);
      continue;
    }
    std::vector<fs::path> found;
    fs::recursive_directory_iterator it(arg, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      const fs::directory_entry& entry = *it;
      // Kept apart from `error`, so an entry whose type cannot be read does not end the walk.
      std::error_code typeError;
      if (IsHidden(entry.path())) {
        // Must come before the loop's increment, which would otherwise descend into the folder.
        if (entry.is_directory(typeError)) it.disable_recursion_pending();
        continue;
      }
      if (entry.is_regular_file(typeError) && TakenFromFolder(entry.path(), format))
        found.push_back(entry.path());
    }
    // What could be read is still checked.
    if (error) {
      problems.push_back(arg + ": cannot read the folder: " + error.message());
    } else if (found.empty()) {
      problems.push_back(arg + ": the folder holds no " +
                         (format ? std::string(FormatName(*format)) : "XLIFF, PO, TMX or TSV") +
                         " file");
    }
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found) files.push_back(path.string());
  }
  return files;
}

}  // namespace vettra::host
