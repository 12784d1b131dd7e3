/*
 * Copies a word list to the clipboard and, for the two file targets, also writes it to a document
 * and opens that on the desktop. WriteExportFile makes a fresh folder, names the file after list,
 * mode and time, and picks the writer; one reading of the clock serves both names.
 */
#include "review/word_list_export.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "base/norlith_error.h"
#include "gui/desktop_open.h"
#include "gui/guarded.h"
#include "gui/qt_text.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "review/docx_writer.h"
#include "review/xlsx_writer.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;

// Each export gets a folder of its own, private to the user, so that no file an application
// still holds open is ever written over.
fs::path NewExportFolder(const std::tm& aLocalTime) {
  const fs::path state = platform::UserStateDir();
  if (state.empty()) throw ENorlith("There is no per-user folder to write the file to.");
  platform::EnsurePrivateDir(state);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "Export %Y-%m-%d %H-%M-%S ", &aLocalTime);
  // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
  // real path. Two exports within the same second still get different folders.
  std::string pattern = (state / (std::string(stamp) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw ENorlith("Cannot create a folder in " + state.string() + ": " + std::strerror(errno));
  return pattern;
}

std::vector<std::u16string> Texts(const std::vector<TWordListRow>& aRows) {
  std::vector<std::u16string> texts;
  texts.reserve(aRows.size());
  for (const TWordListRow& row : aRows) texts.push_back(row.Text);
  return texts;
}

std::string ExportFileName(TExportList aList, TSpellerConfirmModel::TWorkingMode aMode,
                           TExportTarget aTarget, const std::tm& aLocalTime) {
  // A mode that is neither (a damaged saved state) is labelled as False Alarms, as the window
  // labels it.
  const bool accept = aMode == TSpellerConfirmModel::wmAccept;
  std::string name =
      aList == elLeft ? "Unknown Words" : (accept ? "Real Misspellings" : "False Alarms");
  name += accept ? " (Real Misspellings mode) " : " (False Alarms mode) ";
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &aLocalTime);
  name += stamp;
  name += aTarget == etExcel ? ".xlsx" : ".docx";
  return name;
}

fs::path WriteExportFile(const std::vector<TWordListRow>& aRows, TExportList aList,
                         TSpellerConfirmModel::TWorkingMode aMode, TExportTarget aTarget) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const fs::path folder = NewExportFolder(local);
  const fs::path file = folder / ExportFileName(aList, aMode, aTarget, local);
  try {
    if (aTarget == etWord)
      platform::WriteFileAtomically(file, DocxPackage(Texts(aRows)));
    else
      WriteWordListWorkbook(file, folder, aRows);
  } catch (...) {
    // The half-made export is removed with its folder. The error code keeps a failed removal from
    // throwing in place of the original error, which is passed on.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    throw;
  }
  return file;
}

}  // namespace

fs::path ExportWordList(QWidget& aWindow, const TSpellerConfirmModel& aModel, TExportList aList,
                        TExportTarget aTarget) {
  const TExportForm form = aTarget == etExcel ? efTable : efPlain;
  const std::vector<TWordListRow> rows = WordListRows(aModel, aList, form);
  if (rows.empty()) return {};
  // The clipboard is filled for every target and before any file is written, so the text is there
  // even if the export fails later. An empty list returns earlier and leaves the clipboard as it
  // was.
  QGuiApplication::clipboard()->setText(ToQString(WordListText(rows, form)));
  if (aTarget == etClipboard) return {};

  fs::path opened;
  Guarded(&aWindow, [&] {
    const fs::path file = WriteExportFile(rows, aList, aModel.WorkingMode(), aTarget);
    OpenFileWithDesktop(file);
    // Assigned last, so a path is returned only when both writing and opening went through without
    // an exception.
    opened = file;
  });
  return opened;
}

}  // namespace vettra
