#pragma once

// A baseline: the findings a project has accepted for now, so that CI fails only on new ones.
// A finding is matched by its file, its entry (id with context, and part) and its word, never
// by its line, so that edits elsewhere in the file do not bring old findings back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/qa_run.h"
#include "host/segment.h"

namespace vettra::host {

struct TBaselineOutcome {
  uint32_t LeftOut = 0;  // findings of the run that the baseline holds
  uint32_t Gone = 0;     // findings of the baseline that the run no longer has
};

// Writes the findings to aFile (JSON), the files named relative to its folder.
void WriteBaseline(const std::filesystem::path& aFile, const std::vector<std::string>& aFiles,
                   const TSegmentStore& aSegments, const std::vector<TQAResult>& aResults);

// Leaves out of aResults every finding that aFile holds, each as often as it holds it. A file
// that cannot be read or understood throws EInputError.
TBaselineOutcome ApplyBaseline(const std::filesystem::path& aFile,
                               const std::vector<std::string>& aFiles,
                               const TSegmentStore& aSegments, std::vector<TQAResult>& aResults);

}  // namespace vettra::host
