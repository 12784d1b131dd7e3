#pragma once

// What a file says about the words of one of its entries: a PO translator comment or an XLIFF
// note "vettra-qa: ignore WORD ..." exempts those words in that entry, "vettra-qa: skip" the
// whole entry. The findings they cover are left out of the report and counted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/qa_run.h"

namespace vettra::host {

struct TSuppression {
  size_t Segment = 0;  // index into the segments of the read that holds it
  bool Skip = false;
  std::vector<std::u16string> Words;  // in lower case
};

// Reads the directives of a comment or note (one a line) into aInto; false when it has none.
bool ReadSuppression(std::string_view aText, TSuppression& aInto);

// Leaves out the results that the directives cover; answers how many.
uint32_t DropSuppressed(const std::vector<TSuppression>& aSuppressions,
                        std::vector<TQAResult>& aResults);

}  // namespace vettra::host
