#pragma once

// The PO corpus as bilingual segments: msgid as source, msgstr (every plural form) as target.

#include <filesystem>
#include <string>
#include <vector>

namespace vettra::testing {

struct TCorpusSegment {
  std::string File;  // the catalogue's file name
  std::u16string Source;
  std::u16string Target;
};

// Every translated entry of every *.po file in the folder, files in name order, entries in file
// order. The header entry, obsolete and untranslated entries are left out. Throws
// std::runtime_error when a file cannot be read.
std::vector<TCorpusSegment> ReadPoCorpus(const std::filesystem::path& folder);
// The same for one file.
std::vector<TCorpusSegment> ReadPoFile(const std::filesystem::path& file);

}  // namespace vettra::testing
