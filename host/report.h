#pragma once

// The report of a run: a readable table, JSON or CSV. It shows the file's own text, the word
// marked where it stands in the target.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/qa_run.h"
#include "host/segment.h"
#include "host/word_marks.h"

namespace vettra::host {

enum class TReportFormat { Table, Json, Csv };

struct TReportData {
  std::vector<std::string> Files;
  const TSegmentStore* Segments = nullptr;
  std::vector<TQAResult> Results;
  uint32_t Skipped = 0;
};

// The report is handed out in pieces as it is made, so that a large one is never held whole.
using TReportSink = std::function<void(std::string_view)>;
void WriteReport(TReportFormat format, const TReportData& data, const TReportSink& sink);
std::string FormatReport(TReportFormat format, const TReportData& data);

}  // namespace vettra::host
