/*
 * Exports work in two steps: WordListRows copies a list into rows of text and count, and
 * WordListText joins such rows into one string. The rows own their texts, so they stay valid when
 * the lists change afterwards.
 */
#include "review/word_list_texts.h"

namespace vettra {

std::vector<TWordListRow> WordListRows(const TSpellerConfirmModel& aModel, TExportList aList,
                                       TExportForm aForm) {
  std::vector<TWordListRow> rows;
  if (aList == elLeft) {
    const TUnknownWordSortedList& words = aModel.UnknownWords();
    rows.reserve(static_cast<std::size_t>(words.Count()));
    for (const TUnknownWord* word : words.ToVector()) {
      rows.push_back({word->Text(), static_cast<int32_t>(word->Data().size())});
    }
    return rows;
  }
  const TExcludedList& excluded = aModel.Excluded();
  rows.reserve(static_cast<std::size_t>(excluded.Count()));
  for (int32_t i = 0; i < excluded.Count(); ++i) {
    const TUnknownWord* word = excluded.Word(i);
    // The table form prefers the attached word's own text, so that text and count describe the
    // same word. Without a word it falls back to the shown text and a count of 0.
    if (aForm == efPlain || word == nullptr) {
      rows.push_back({excluded.Text(i), word ? static_cast<int32_t>(word->Data().size()) : 0});
    } else {
      rows.push_back({word->Text(), static_cast<int32_t>(word->Data().size())});
    }
  }
  return rows;
}

std::u16string WordListText(const std::vector<TWordListRow>& aRows, TExportForm aForm) {
  std::u16string text;
  for (const TWordListRow& row : aRows) {
    text += row.Text;
    if (aForm == efTable) {
      text += u'\t';
      // Decimal digits are ASCII, so widening each char is enough: "abc" with 12 instances becomes
      // "abc\t12\r\n".
      for (char c : std::to_string(row.Count)) text += static_cast<char16_t>(c);
    }
    text += u"\r\n";
  }
  return text;
}

}  // namespace vettra
