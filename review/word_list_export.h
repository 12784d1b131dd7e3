#pragma once

// The export of one of the review's two lists: to the clipboard, or through the clipboard to a
// new document (one word a paragraph) or a new workbook (word and instance count), written to
// a fresh folder of the user's state folder and opened with the desktop's default application.

#include <cstdint>
#include <filesystem>
#include <string>

#include "review/review_model.h"
#include "review/word_list_texts.h"

class QWidget;

namespace vettra {

enum TExportTarget : uint8_t { etClipboard, etWord, etExcel };

// Puts the list's text on the clipboard (the table form for the workbook, the plain form
// otherwise), then writes and opens the file of a document or workbook target. An empty list
// does nothing. A file that cannot be written or opened is reported in an error box titled
// with aWindow's caption; the clipboard keeps the text and the lists never change. The file's
// name says which list, the working mode and the local time, for example "Unknown Words (False
// Alarms mode) 2026-12-24 02-05-33.xlsx". Returns the file opened, or an empty path.
std::filesystem::path ExportWordList(QWidget& aWindow, const TSpellerConfirmModel& aModel,
                                     TExportList aList, TExportTarget aTarget);

}  // namespace vettra
