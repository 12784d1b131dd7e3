#pragma once

// A minimal WordprocessingML package (.docx): the content types, the package relationship and
// the main document, one paragraph per text. Any word processor that reads .docx opens it.

#include <string>
#include <vector>

namespace vettra {

// The package's bytes; throws ENorlith when the archive cannot be built.
std::string DocxPackage(const std::vector<std::u16string>& aParagraphs);

}  // namespace vettra
