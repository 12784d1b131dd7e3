// The export of the review's lists: the two text forms, the clipboard, the document and the
// workbook as real readers see them, and the failures that leave everything as it was.

#include "review/word_list_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/desktop_open.h"
#include "gui/qt_text.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/text.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_texts.h"
#include "tests/review/fake_speller.h"
#include "tests/review/review_window_fixture.h"
#include "tests/review/scoped_icu_locale.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using Model = TSpellerConfirmModel;
using testing::ScopedIcuLocale;

// Checks the export of a review's word lists from the bare text up to the window's menus. TReview
// builds a checked model from segment texts; the table test compares its text forms directly,
// while WordListExportTest hands a model to ExportWordList and then looks at the clipboard, the
// opener, the message boxes and the files on disk. Files are judged through separate Python reader
// scripts, so their content counts as read back from disk. ExportActionsTest reaches the export by
// clicks in the dialog's Export menus. The scoped members for folders, opener and boxes live as
// long as each test and must exist before anything is exported.
std::string U8(std::u16string_view aText) {
  return platform::Utf16ToUtf8(aText);
}

// CR LF shown as a visible mark, so a failing comparison reads well.
std::string Shown(std::u16string_view aText) {
  // Works on UTF-8 bytes. The three marked characters are ASCII and cannot occur inside a
  // multibyte sequence, so Cyrillic letters pass through whole.
  std::string out;
  for (char c : U8(aText)) {
    if (c == '\r')
      out += "<CR>";
    else if (c == '\n')
      out += "<LF>";
    else if (c == '\t')
      out += "<TAB>";
    else
      out += c;
  }
  return out;
}

// One checked run over a few segments: every blank-separated token is an unknown word. By
// default the counts are софия 3, sofia 2, TCP 1, пловдив 1, СОФИЯ 1.
class TReview {
 public:
  // The first text gives sofia 2 and TCP 1, the second софия 2 and пловдив 1, and the third adds
  // one more софия and СОФИЯ 1. Words that differ only in case are counted apart.
  explicit TReview(std::vector<std::u16string> aTargets = {
                       u"sofia TCP sofia", u"софия пловдив софия", u"софия СОФИЯ"}) {
    for (std::u16string& target : aTargets)
      FSegments.push_back(std::make_unique<TSegmentData>(nullptr, u"", std::move(target)));
    model.Prepare({}, FSegments, FConfirmed, FDiscarded, std::make_shared<testing::TFakeSpeller>());
    // EXPECT and not ASSERT: a fatal assertion returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(model.RunSpellCheck(false));
  }
  std::string Text(TExportList aList, TExportForm aForm) const {
    // Both calls must get the same form: the rows are collected for it and then written in it.
    return Shown(WordListText(WordListRows(model, aList, aForm), aForm));
  }
  // Both lists, both forms: what an export must never change.
  std::string State() const {
    // The left list is taken with its counts, the right one in both forms, so a changed word,
    // order or count shows up as a different string.
    return Text(elLeft, efTable) + " | " + Text(elRight, efTable) + " | " + Text(elRight, efPlain);
  }

 private:
  // Members are built in the order of their declaration and destroyed in reverse. The locale is
  // therefore in place before the model sorts, and the model, declared last, goes before the
  // segments and lists given to Prepare.
  ScopedIcuLocale FLocale{"en_US"};
  TSegmentDataList FSegments;
  TUnknownWordList FConfirmed;
  TUnknownWordList FDiscarded;

 public:
  Model model;
};

// ---------------------------------------------------------------------------------------------
// The two text forms

struct TTextCase {
  const char* name;
  Model::TSortColumn sortCol;
  bool sortDesc;
  // Words discarded from the left list before the sort, in this order. The right list's expected
  // order does not follow it.
  std::vector<std::u16string> movedRight;
  TExportList list;
  TExportForm form;
  const char* expected;
};

// The word order ignores case at first: sofia stands before TCP although a capital T has the lower
// character code. Latin comes before Cyrillic, and софия before СОФИЯ. The right list keeps word
// order whatever the left sort is: with counts descending on the left, софия with 3 still comes
// last on the right.
TEST(WordListTextTest, FormsFollowTheListsOrder) {
  const TTextCase cases[] = {
      {"LeftByCountDescending",
       Model::LsCount,
       true,
       {},
       elLeft,
       efPlain,
       "софия<CR><LF>sofia<CR><LF>TCP<CR><LF>пловдив<CR><LF>СОФИЯ<CR><LF>"},
      {"LeftTableByCountDescending",
       Model::LsCount,
       true,
       {},
       elLeft,
       efTable,
       "софия<TAB>3<CR><LF>sofia<TAB>2<CR><LF>TCP<TAB>1<CR><LF>пловдив<TAB>1<CR><LF>"
       "СОФИЯ<TAB>1<CR><LF>"},
      {"LeftResortedByWord",
       Model::LsWord,
       false,
       {},
       elLeft,
       efPlain,
       "sofia<CR><LF>TCP<CR><LF>пловдив<CR><LF>софия<CR><LF>СОФИЯ<CR><LF>"},
      {"LeftTableResortedByWordDescending",
       Model::LsWord,
       true,
       {},
       elLeft,
       efTable,
       "СОФИЯ<TAB>1<CR><LF>софия<TAB>3<CR><LF>пловдив<TAB>1<CR><LF>TCP<TAB>1<CR><LF>"
       "sofia<TAB>2<CR><LF>"},
      {"LeftByCountAscendingAfterMoves",
       Model::LsCount,
       false,
       {u"TCP", u"СОФИЯ"},
       elLeft,
       efTable,
       "пловдив<TAB>1<CR><LF>sofia<TAB>2<CR><LF>софия<TAB>3<CR><LF>"},
      // Texts equal ignoring case stand together in the order they came.
      {"RightPlain",
       Model::LsCount,
       true,
       {u"СОФИЯ", u"TCP", u"софия"},
       elRight,
       efPlain,
       "TCP<CR><LF>СОФИЯ<CR><LF>софия<CR><LF>"},
      {"RightTableCountsOfTheWords",
       Model::LsCount,
       true,
       {u"СОФИЯ", u"TCP", u"софия"},
       elRight,
       efTable,
       "TCP<TAB>1<CR><LF>СОФИЯ<TAB>1<CR><LF>софия<TAB>3<CR><LF>"},
      {"EmptyRight", Model::LsCount, true, {}, elRight, efTable, ""},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new review for each case, since moves and the sort order stay in the model.
    TReview review;
    for (const std::u16string& word : c.movedRight) review.model.DiscardWord(word);
    review.model.SetSort(c.sortCol, c.sortDesc);
    // Sorting comes after the moves, so the text shows the order of the words that remain: without
    // TCP and СОФИЯ, counts ascending give пловдив 1, sofia 2, софия 3.
    review.model.SortUnknownWords();
    EXPECT_EQ(review.Text(c.list, c.form), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// The export operation

constexpr const char* kCaption = "Norlith Vettra Spell Checker (Bulgarian)";

class WordListExportTest : public ::testing::Test {
 protected:
  // The failure test expects this title as the caption of the error box.
  WordListExportTest() { window.setWindowTitle(kCaption); }

  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
  static std::string ClipboardShown() { return Shown(ToU16(Clipboard())); }

  // What a reader script prints about a file.
  static std::string ReadBack(const char* aScript, const fs::path& aFile) {
    // The script runs in its own process and gets the file's path as its one argument. Its
    // standard output is the result; on a non-zero exit code its error output goes into the
    // failure message. The checks are not fatal because a function that returns a string cannot
    // use ASSERT.
    QProcess reader;
    reader.start(VETTRA_SYSTEM_PYTHON, {QString(VETTRA_TEST_SCRIPTS_DIR) + "/" + aScript,
                                        QString::fromStdString(aFile.string())});
    EXPECT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return reader.readAllStandardOutput().toStdString();
  }

  // The folders under the state folder, which hold the exported files.
  static std::vector<fs::path> ExportFolders() {
    std::vector<fs::path> folders;
    // With an error code the iterator does not throw when the folder is missing but equals the
    // end, so a state folder that was never created counts as holding no exports.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(platform::UserStateDir(), ec))
      folders.push_back(entry.path());
    return folders;
  }

  // Declared before the window and the review, so the folders, the opener and the message boxes
  // are set up first and released last.
  testing::ScopedUserDirs dirs;
  TScopedRecordingDesktopOpener opener;
  platform::ScopedRecordingMessageBoxes boxes;
  QWidget window;
  TReview review;
};

TEST_F(WordListExportTest, CopyPutsThePlainFormOnTheClipboardAndStartsNothing) {
  review.model.DiscardWord(u"TCP");
  // A copy makes no file, so the returned path is empty although the export succeeded.
  EXPECT_TRUE(ExportWordList(window, review.model, elLeft, etClipboard).empty());
  EXPECT_EQ(ClipboardShown(), "софия<CR><LF>sofia<CR><LF>пловдив<CR><LF>СОФИЯ<CR><LF>");
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasText());

  // The right list holds just the discarded word, and its text replaces what the first copy left
  // on the clipboard.
  ExportWordList(window, review.model, elRight, etClipboard);
  EXPECT_EQ(ClipboardShown(), "TCP<CR><LF>");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(ExportFolders().empty());
}

// Nothing has been discarded here, so the right list is empty. For each target that means an empty
// path and a clipboard that is not even cleared.
TEST_F(WordListExportTest, EmptyListLeavesTheClipboardAndStartsNothing) {
  for (TExportTarget target : {etClipboard, etWord, etExcel}) {
    // Set again for each target, so that a change made by one of them cannot hide behind another.
    QGuiApplication::clipboard()->setText("before");
    EXPECT_TRUE(ExportWordList(window, review.model, elRight, target).empty());
    EXPECT_EQ(Clipboard().toStdString(), "before");
  }
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(ExportFolders().empty());
}

TEST_F(WordListExportTest, WordDocumentHoldsOneWordAParagraphInListOrder) {
  review.model.SetSort(Model::LsWord, false);
  review.model.SortUnknownWords();
  const fs::path file = ExportWordList(window, review.model, elLeft, etWord);
  // On failure the message shows the text of the error box, if there was one, since the empty path
  // alone does not give the reason.
  ASSERT_FALSE(file.empty()) << (boxes.shown.empty() ? "" : U8(boxes.shown[0].text));

  // An export to a document also puts the list on the clipboard, in the plain form.
  EXPECT_EQ(ClipboardShown(), "sofia<CR><LF>TCP<CR><LF>пловдив<CR><LF>софия<CR><LF>СОФИЯ<CR><LF>");
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QString::fromStdString(file.string())));
  EXPECT_EQ(ReadBack("read_docx.py", file),
            "paragraph sofia\nparagraph TCP\nparagraph пловдив\nparagraph софия\n"
            "paragraph СОФИЯ\n");
  EXPECT_TRUE(boxes.shown.empty());

  // A fresh folder of the state folder, private to the user, and a name that says what it is.
  EXPECT_EQ(file.parent_path().parent_path(), platform::UserStateDir());
  // The word struct is needed, because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions; 0700 means full access for the
  // owner and none for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A search backwards from position 0 can match only at the very start, so the result is 0
  // exactly when the name begins with this text. The rest of the name is left open.
  EXPECT_EQ(file.filename().string().rfind("Unknown Words (False Alarms mode) 20", 0), 0u)
      << file.filename();
  EXPECT_EQ(file.extension(), ".docx");

  // The next export goes to a folder of its own.
  const fs::path second = ExportWordList(window, review.model, elLeft, etWord);
  EXPECT_NE(second.parent_path(), file.parent_path());
  // Two exports, two entries: the state folder holds nothing besides the folders made for them.
  EXPECT_EQ(ExportFolders().size(), 2u);
}

// Markup characters stay text, and characters XML cannot carry do not break the package.
TEST_F(WordListExportTest, DocumentAndWorkbookKeepMarkupCharactersAsText) {
  // Split at the blanks, this gives three words: R&D, <b>, and a control character followed by x.
  TReview marked({u"R&D <b> \u0001x"});
  const fs::path document = ExportWordList(window, marked.model, elLeft, etWord);
  ASSERT_FALSE(document.empty());
  const std::string read = ReadBack("read_docx.py", document);
  EXPECT_NE(read.find("paragraph R&D\n"), std::string::npos) << read;
  EXPECT_NE(read.find("paragraph <b>\n"), std::string::npos) << read;
  // The control character comes back as U+FFFD, the replacement character, and the x after it is
  // kept.
  EXPECT_NE(read.find("paragraph \uFFFDx\n"), std::string::npos) << read;
  const fs::path workbook = ExportWordList(window, marked.model, elLeft, etExcel);
  ASSERT_FALSE(workbook.empty());
  const std::string sheet = ReadBack("read_xlsx.py", workbook);
  // The reader reports the cell types: the word is a string and its count an integer, not digits
  // stored as text.
  EXPECT_NE(sheet.find("row str R&D | int 1\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("row str <b> | int 1\n"), std::string::npos) << sheet;
  EXPECT_TRUE(boxes.shown.empty());
}

// Before the mode changes, the left list holds sofia 2 and пловдив 1 and the right one the three
// discarded words. After the swap the right list has two words, so with the header the filter
// covers A1:B3.
TEST_F(WordListExportTest, WorkbookHoldsTheTableUnderABoldHeaderWithAFilter) {
  review.model.DiscardWord(u"СОФИЯ");
  review.model.DiscardWord(u"TCP");
  review.model.DiscardWord(u"софия");
  review.model.SetWorkingMode(Model::wmAccept);  // swaps: sofia and пловдив go right
  const fs::path file = ExportWordList(window, review.model, elRight, etExcel);
  ASSERT_FALSE(file.empty()) << (boxes.shown.empty() ? "" : U8(boxes.shown[0].text));

  // A workbook goes with the table form on the clipboard, counts included.
  EXPECT_EQ(ClipboardShown(), "sofia<TAB>2<CR><LF>пловдив<TAB>1<CR><LF>");
  ASSERT_EQ(opener.opened.size(), 1u);
  // The file name carries both the list and the working mode; in the other mode the left list's
  // file begins with Unknown Words.
  EXPECT_EQ(file.filename().string().rfind("Real Misspellings (Real Misspellings mode) 20", 0), 0u)
      << file.filename();
  EXPECT_EQ(file.extension(), ".xlsx");

  const std::string read = ReadBack("read_xlsx.py", file);
  EXPECT_NE(read.find("sheets 1\n"
                      "calculation <calcPr calcId=\"124519\"/>\n"
                      "filter A1:B3\n"
                      "active A2\n"),
            std::string::npos)
      << read;
  EXPECT_NE(read.find("row str Word bold | str Count bold\n"
                      "row str sofia | int 2\n"
                      "row str пловдив | int 1\n"),
            std::string::npos)
      << read;
  // Each column at least as wide as its longest cell, the header with room for its button.
  const auto width = [&read](const char* aColumn) {
    // The number begins 8 characters after the match: 6 for the word width and its blank, 1 for
    // the column letter and 1 for the next blank. A column that is not reported gives 0.0, which
    // fails the lower bounds below.
    std::size_t at = read.find(std::string("width ") + aColumn + " ");
    return at == std::string::npos ? 0.0 : std::stod(read.substr(at + 8));
  };
  EXPECT_GE(width("A"), 7.0);  // "пловдив"
  // The upper bound catches a width taken from bytes: пловдив has 7 letters but 14 bytes in UTF-8.
  EXPECT_LT(width("A"), 12.0);
  EXPECT_GE(width("B"), 7.5);  // "Count" and its filter button
  EXPECT_LT(width("B"), 12.0);
}

// The loop makes 300 different words, дума0 to дума299, and the tail adds дума7 twice more. That
// is 300 rows under one header, hence B301, and дума7 with a count of 3 comes first because the
// list starts sorted by count, highest first.
TEST_F(WordListExportTest, WorkbookOfALongListKeepsEveryWordAndCount) {
  std::u16string target;
  // The blank at the end keeps each word apart from the next and from the text added after the
  // loop.
  for (int i = 0; i < 300; ++i) target += u"дума" + platform::Utf8ToUtf16(std::to_string(i)) + u" ";
  TReview longList({target + u"дума7 дума7"});
  const Model& model = longList.model;
  const fs::path file = ExportWordList(window, model, elLeft, etExcel);
  ASSERT_FALSE(file.empty());
  const std::string read = ReadBack("read_xlsx.py", file);
  EXPECT_NE(read.find("filter A1:B301\n"), std::string::npos) << read;
  EXPECT_NE(read.find("row str Word bold | str Count bold\nrow str дума7 | int 3\n"),
            std::string::npos);
  EXPECT_NE(read.find("row str дума299 | int 1\n"), std::string::npos);
}

// A failure shows the error with the window's caption and leaves the clipboard holding the
// text and both lists as they were.
struct TFailureCase {
  const char* name;
  TExportTarget target;
  bool blockStateFolder;  // a file where the state folder should be
  const char* message;    // the start of the error text
};

TEST_F(WordListExportTest, FailureIsShownAndChangesNothing) {
  const TFailureCase cases[] = {
      {"NoApplicationForTheDocument", etWord, false, "No application could open "},
      {"NoApplicationForTheWorkbook", etExcel, false, "No application could open "},
      {"DocumentCannotBeWritten", etWord, true, "Cannot create folder "},
      {"WorkbookCannotBeWritten", etExcel, true, "Cannot create folder "},
  };
  // Puts a word on the right, so that the state compared below covers two filled lists.
  review.model.DiscardWord(u"TCP");
  const std::string before = review.State();
  // The opener now reports failure. The cases with a blocked folder fail earlier, while creating
  // the folder, and so show another message.
  opener.answer = false;
  for (const TFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, be it a folder with an export or the blocking file,
    // so the order of the cases does not matter.
    fs::remove_all(platform::UserStateDir());
    // A plain file in the folder's place makes creating a folder below it fail whatever rights the
    // test runs with, which permission bits would not do for root.
    if (c.blockStateFolder) testing::WriteFileBytes(platform::UserStateDir(), "not a folder");
    // Emptied for each case, so the single box expected below belongs to this export.
    boxes.shown.clear();

    EXPECT_TRUE(ExportWordList(window, review.model, elLeft, c.target).empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(U8(boxes.shown[0].caption), kCaption);
    EXPECT_EQ(U8(boxes.shown[0].text).rfind(c.message, 0), 0u) << U8(boxes.shown[0].text);
    // The text reaches the clipboard even when no file could be written, in the form that fits the
    // target: with counts for the workbook, words alone for the document.
    EXPECT_EQ(ClipboardShown(), c.target == etExcel
                                    ? "софия<TAB>3<CR><LF>sofia<TAB>2<CR><LF>"
                                      "пловдив<TAB>1<CR><LF>СОФИЯ<TAB>1<CR><LF>"
                                    : "софия<CR><LF>sofia<CR><LF>пловдив<CR><LF>СОФИЯ<CR><LF>");
    EXPECT_EQ(review.State(), before);
  }
  // The last case leaves a plain file at this path; it is removed before the fixture's folders are
  // released.
  fs::remove(platform::UserStateDir());
}

// ---------------------------------------------------------------------------------------------
// The window's six export actions, chosen in the lists' Export menus

class ExportActionsTest : public testing::ReviewWindowTest {
 protected:
  // Opens the menu and clicks the action's item.
  static void Choose(QMenu* aMenu, QAction* aAction) {
    // A fatal check here ends only this helper. The calling test goes on, and its own checks then
    // miss the export.
    ASSERT_TRUE(aMenu->actions().contains(aAction)) << aAction->objectName().toStdString();
    aMenu->popup(QPoint(100, 100));
    // popup returns at once, so the click has to wait until the menu is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(aMenu));
    // A menu item is not a widget of its own; the click goes to the menu, at the middle of the
    // item's rectangle.
    QTest::mouseClick(aMenu, Qt::LeftButton, {}, aMenu->actionGeometry(aAction).center());
  }
  static std::string ClipboardShown() { return Shown(ToU16(QGuiApplication::clipboard()->text())); }

  // The lists' order depends on the locale, so it is fixed before the test opens the window.
  ScopedIcuLocale locale{"en_US"};
  testing::ScopedUserDirs dirs;
  TScopedRecordingDesktopOpener opener;
  platform::ScopedRecordingMessageBoxes boxes;
};

TEST_F(ExportActionsTest, EachActionExportsItsListToItsTarget) {
  Segments({"sofia TCP sofia", "софия пловдив софия"});
  Execute([this](TSpellerConfirmDialog& dialog) {
    dialog.Model().DiscardWord(u"TCP");
    testing::IdlePass();  // the idle update enables the actions and the menus
    ASSERT_EQ(Rows(dialog.WordListView), "sofia софия пловдив");  // the order exported
    // Kept to show after all the exports that the right list is still the same.
    const std::string right = Rows(dialog.ExcludedListBox);
    const struct {
      QMenu* menu;
      QAction* action;
      const char* clipboard;
      const char* extension;  // of the file opened; empty for none
    } cases[] = {
        {dialog.miWordListExport, dialog.ActionDiscardCopy,
         "sofia<CR><LF>софия<CR><LF>пловдив<CR><LF>", ""},
        {dialog.miWordListExport, dialog.ActionDiscardOpenMSWord,
         "sofia<CR><LF>софия<CR><LF>пловдив<CR><LF>", ".docx"},
        {dialog.miWordListExport, dialog.ActionDiscardOpenMSExcel,
         "sofia<TAB>2<CR><LF>софия<TAB>2<CR><LF>пловдив<TAB>1<CR><LF>", ".xlsx"},
        {dialog.miExcludedExport, dialog.ActionAcceptCopy, "TCP<CR><LF>", ""},
        {dialog.miExcludedExport, dialog.ActionAcceptOpenMSWord, "TCP<CR><LF>", ".docx"},
        {dialog.miExcludedExport, dialog.ActionAcceptOpenMSExcel, "TCP<TAB>1<CR><LF>", ".xlsx"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.action->objectName().toStdString());
      // Copy and the document expect the same clipboard text. Without clearing both records, a
      // menu item that did nothing could pass on the result of the one before it.
      opener.opened.clear();
      QGuiApplication::clipboard()->clear();
      Choose(c.menu, c.action);
      EXPECT_EQ(ClipboardShown(), c.clipboard);
      // An empty extension marks the copy actions, which must not open anything.
      if (*c.extension == 0) {
        EXPECT_TRUE(opener.opened.empty());
      } else {
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_EQ(fs::path(opener.opened[0].toLocalFile().toStdString()).extension(), c.extension);
      }
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Rows(dialog.WordListView), "sofia софия пловдив");
    EXPECT_EQ(Rows(dialog.ExcludedListBox), right);
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  // Read after the window has closed: the exports changed neither the words nor the counts in the
  // review's result. These are listed in another order than the view showed.
  EXPECT_EQ(Contents(confirmed), "sofia:2 пловдив:1 софия:2");
  EXPECT_EQ(Contents(discarded), "TCP:1");
}

TEST_F(ExportActionsTest, FailureIsShownWithTheWindowsCaptionAndTheWindowStaysAsItWas) {
  Segments({"sofia TCP sofia", "софия пловдив софия"});
  // Set before the window opens, so the one export made in it meets an opener that fails.
  opener.answer = false;
  Execute([this](TSpellerConfirmDialog& dialog) {
    dialog.Model().DiscardWord(u"TCP");
    testing::IdlePass();
    const std::string left = Rows(dialog.WordListView);
    Choose(dialog.miExcludedExport, dialog.ActionAcceptOpenMSExcel);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(U8(boxes.shown[0].caption), "Norlith Vettra Spell Checker (Bulgarian)");
    // Compared with the live title too, so the caption must be the window's own and not merely an
    // equal fixed text.
    EXPECT_EQ(boxes.shown[0].caption, ToU16(dialog.windowTitle()));
    // The copy outlives the failed opening, so the user still has the table at hand.
    EXPECT_EQ(ClipboardShown(), "TCP<TAB>1<CR><LF>");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Rows(dialog.WordListView), left);
    EXPECT_EQ(Rows(dialog.ExcludedListBox), "TCP");
    QTest::mouseClick(dialog.CloseButton, Qt::LeftButton);
  });
  // After the failed export the window closes as usual and the discarded word is still in the
  // result.
  EXPECT_EQ(Contents(discarded), "TCP:1");
}

}  // namespace
}  // namespace vettra
