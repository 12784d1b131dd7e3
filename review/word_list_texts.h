#pragma once

// What an export of one of the review's two lists holds: the words in the list's order, as
// plain text (one word a line) or as a table (word, TAB, instance count), every line ended
// with CR LF. Plain C++, so that the texts are tested without a window.

#include <cstdint>
#include <string>
#include <vector>

#include "review/review_model.h"

namespace vettra {

// The left-hand list (the unknown words in display order) or the right-hand one.
enum TExportList : uint8_t { elLeft, elRight };
// The clipboard and the document hold the plain form, the workbook the table form.
enum TExportForm : uint8_t { efPlain, efTable };

struct TWordListRow {
  std::u16string Text;
  int32_t Count = 0;  // instances of the word; 0 for a right-hand entry without a word
};

// The rows of a list in its order. Left-hand rows are the words' texts; right-hand rows are
// the texts the list shows in the plain form and the attached words' texts in the table form.
std::vector<TWordListRow> WordListRows(const TSpellerConfirmModel& aModel, TExportList aList,
                                       TExportForm aForm);

// The rows as one text: "word\r\n" per row, or "word\tcount\r\n" in the table form.
std::u16string WordListText(const std::vector<TWordListRow>& aRows, TExportForm aForm);

}  // namespace vettra
