#include "review/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "base/norlith_error.h"
#include "platform/text.h"
#include "review/zip_package.h"

namespace vettra {
namespace {

constexpr double kMaxColumnWidth = 255;  // the sheet format's limit
constexpr double kBoldFactor = 1.1;
constexpr double kFilterButton = 2.5;  // the header cell's drop-down, in characters
constexpr double kPadding = 1;

// Characters as the sheet counts them: a surrogate pair is one.
std::size_t CharacterCount(std::u16string_view aText) {
  std::size_t count = 0;
  for (char16_t c : aText) count += (c < 0xDC00 || c > 0xDFFF) ? 1 : 0;
  return count;
}

void Check(lxw_error aError, const char* aWhat) {
  if (aError != LXW_NO_ERROR)
    throw ENorlith(std::string("Cannot write the workbook (") + aWhat +
                   "): " + lxw_strerror(aError));
}

// libxlsxwriter asks for a full recalculation on opening (fullCalcOnLoad); a spreadsheet
// application counts that as a change and would ask to save the new workbook on closing. The
// sheet holds no formulas, so its values stand as written without it.
void MarkAsSaved(const std::filesystem::path& aFile) {
  EditZipPart(aFile, "xl/workbook.xml", [](std::string aXml) {
    constexpr std::string_view kRecalculate = " fullCalcOnLoad=\"1\"";
    if (std::size_t at = aXml.find(kRecalculate); at != std::string::npos)
      aXml.erase(at, kRecalculate.size());
    return aXml;
  });
}

}  // namespace

double ColumnWidthFor(std::u16string_view aHeader, const std::vector<std::u16string>& aCells) {
  double width = static_cast<double>(CharacterCount(aHeader)) * kBoldFactor + kFilterButton;
  for (const std::u16string& cell : aCells)
    width = std::max(width, static_cast<double>(CharacterCount(cell)));
  return std::min(width + kPadding, kMaxColumnWidth);
}

void WriteWordListWorkbook(const std::filesystem::path& aFile,
                           const std::filesystem::path& aScratchDir,
                           const std::vector<TWordListRow>& aRows) {
  std::string scratch = aScratchDir.string();
  lxw_workbook_options options{};
  options.tmpdir = scratch.data();
  lxw_workbook* workbook = workbook_new_opt(aFile.c_str(), &options);
  if (workbook == nullptr) throw ENorlith("Cannot create the workbook " + aFile.string());
  try {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    if (sheet == nullptr || bold == nullptr) throw ENorlith("Cannot create the workbook sheet");
    format_set_bold(bold);

    Check(worksheet_write_string(sheet, 0, 0, "Word", bold), "header");
    Check(worksheet_write_string(sheet, 0, 1, "Count", bold), "header");
    std::vector<std::u16string> words;
    std::vector<std::u16string> counts;
    words.reserve(aRows.size());
    counts.reserve(aRows.size());
    lxw_row_t row = 1;
    for (const TWordListRow& entry : aRows) {
      Check(
          worksheet_write_string(sheet, row, 0, platform::Utf16ToUtf8(entry.Text).c_str(), nullptr),
          "word");
      Check(worksheet_write_number(sheet, row, 1, entry.Count, nullptr), "count");
      words.push_back(entry.Text);
      counts.push_back(platform::Utf8ToUtf16(std::to_string(entry.Count)));
      ++row;
    }
    Check(worksheet_autofilter(sheet, 0, 0, row - 1, 1), "autofilter");
    Check(worksheet_set_column(sheet, 0, 0, ColumnWidthFor(u"Word", words), nullptr), "width");
    Check(worksheet_set_column(sheet, 1, 1, ColumnWidthFor(u"Count", counts), nullptr), "width");
    worksheet_set_selection(sheet, 1, 0, 1, 0);
  } catch (...) {
    // Closing is the only way to free the workbook; what it writes is then thrown away.
    workbook_close(workbook);
    std::error_code ignored;
    std::filesystem::remove(aFile, ignored);
    throw;
  }
  try {
    Check(workbook_close(workbook), "saving");
    MarkAsSaved(aFile);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(aFile, ignored);
    throw;
  }
}

}  // namespace vettra
