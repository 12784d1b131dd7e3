#pragma once

// The workbook of an exported list: one sheet with the header row "Word", "Count" in bold, the
// words from A2 down with their instance counts in column B as numbers, an autofilter over the
// table, columns as wide as their longest cell and the cursor on A2; marked as needing no
// recalculation, so that a spreadsheet application opens it unchanged.

#include <filesystem>
#include <vector>

#include "review/word_list_texts.h"

namespace vettra {

// Writes the workbook to aFile (a new file), keeping its working files in aScratchDir. Throws
// ENorlith when it cannot; a partly written file is then removed.
void WriteWordListWorkbook(const std::filesystem::path& aFile,
                           const std::filesystem::path& aScratchDir,
                           const std::vector<TWordListRow>& aRows);

// Width of a column holding these cell texts, in the sheet's character units: the longest
// text counted in characters (a bold header a little wider, with room for the filter button).
double ColumnWidthFor(std::u16string_view aHeader, const std::vector<std::u16string>& aCells);

}  // namespace vettra
