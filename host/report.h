#pragma once

// The report of a run: a readable table, JSON, CSV, the FILE:LINE:COLUMN lines editors and CI
// logs read, or SARIF 2.1.0 for code-scanning services. It shows the file's own text, the word
// marked where it stands in the target.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/baseline.h"
#include "host/qa_run.h"
#include "host/segment.h"
#include "host/word_advice.h"
#include "host/word_marks.h"
#include "host/word_place.h"

namespace vettra::host {

enum class TReportFormat { Table, Json, Csv, Gnu, Sarif };

// The names --format takes, from the one table of report forms (report.cpp).
std::vector<std::string> ReportFormatNames();
// "table (the default), json, ... or sarif (SARIF 2.1.0)", for the help.
std::string ReportFormatHelp();
std::optional<TReportFormat> ReportFormatFromName(std::string_view name);

struct TReportData {
  std::vector<std::string> Files;
  const TSegmentStore* Segments = nullptr;
  std::vector<TQAResult> Results;
  uint32_t Skipped = 0;       // without a target text, or fuzzy ones left out
  uint32_t SkippedFuzzy = 0;  // of those, the fuzzy ones
  uint32_t NotTranslated = 0;
  const TAdvice* Advice = nullptr;       // suggestions and notes per reported word; null: none
  bool Suggested = false;                // the advice holds suggestions
  const TPlaceFinder* Places = nullptr;  // lines and columns of the words; null: the entry's line
  bool SortByWord = false;               // the plug-in's order (words in key order), not file order
  // An interactive review in Real Misspellings mode reports only the words moved to the
  // right: how many unknown words it left unreported. Unset for any other run.
  std::optional<uint32_t> Unreviewed;
  size_t Width = 0;         // a terminal's columns, which the table fits; 0: as wide as its cells
  bool Colour = false;      // the table's words in colour
  uint32_t Suppressed = 0;  // findings the files' own directives leave out
  const TBaselineOutcome* Baseline = nullptr;  // with a baseline: what it left out, what is gone
};

// "2 suppressed in the files; 3 baseline findings left out, 1 gone", or empty.
std::string SuppressionSummary(const TReportData& data);

// The report is handed out in pieces as it is made, so that a large one is never held whole.
using TReportSink = std::function<void(std::string_view)>;
void WriteReport(TReportFormat format, const TReportData& data, const TReportSink& sink);
std::string FormatReport(TReportFormat format, const TReportData& data);

}  // namespace vettra::host
