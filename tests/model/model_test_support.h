#pragma once

#include <string>
#include <vector>

namespace vettra::testing {

// Words of the translated texts of one corpus file, in the order they occur (with repeats).
std::vector<std::u16string> CorpusWords(const std::string& aFileName);

}  // namespace vettra::testing
