#pragma once

// The files a command line names: a folder stands for the bilingual files under it.

#include <optional>
#include <string>
#include <vector>

#include "host/input.h"

namespace vettra::host {

// Each folder among `args` is replaced by the files of a known kind under it, recursively, in path
// order, hidden files and folders (.git among them) left out; with `format` only the files of that
// kind. Templates (.pot) and .txt files (notes as often as tab-separated text) are taken only when
// named. Other arguments stay as they are. A folder that cannot be read, or that holds no such
// file, adds a message to `problems` and nothing to the list.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& args,
                                       std::optional<TInputFormat> format,
                                       std::vector<std::string>& problems);

}  // namespace vettra::host
