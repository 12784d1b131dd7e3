#pragma once

// A review window opened without its modal loop, on the fake checker, for the tests of the
// word list and of the move commands: they drive the shown window with real clicks and keys.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/qt_text.h"
#include "platform/text.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_view.h"
#include "tests/review/fake_speller.h"

namespace vettra::testing {

class ReviewListTest : public ::testing::Test {
 protected:
  using Model = TSpellerConfirmModel;

  ~ReviewListTest() override { Close(); }

  // Closes the window, so that a table's next row opens a new one.
  void Close() {
    leftTester.reset();
    rightTester.reset();
    dialog.reset();
    segments.clear();
  }

  // Segments of (source, target); every blank-separated target token is an unknown word.
  void Open(std::vector<std::pair<const char*, const char*>> aSegments,
            Model::TWorkingMode aMode = Model::wmDiscard) {
    for (const auto& [source, target] : aSegments) {
      segments.push_back(std::make_unique<TSegmentData>(nullptr, platform::Utf8ToUtf16(source),
                                                        platform::Utf8ToUtf16(target)));
    }
    options.WorkingMode = aMode;
    dialog = std::make_unique<TSpellerConfirmDialog>();
    dialog->resize(900, 600);
    dialog->Model().Prepare(options, segments, confirmed, discarded, speller);
    ASSERT_TRUE(dialog->Model().RunSpellCheck(false));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // The active window, as a user's window is, so that focus and shortcuts work on an X
    // server without a window manager too.
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    (void)QTest::qWaitForWindowActive(dialog.get());
    dialog->WordListView->setFocus();
    leftTester = std::make_unique<QAbstractItemModelTester>(
        View()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    rightTester = std::make_unique<QAbstractItemModelTester>(
        Right()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  // Targets only.
  void OpenTargets(std::initializer_list<const char*> aTargets,
                   Model::TWorkingMode aMode = Model::wmDiscard) {
    std::vector<std::pair<const char*, const char*>> rows;
    for (const char* target : aTargets) rows.emplace_back("", target);
    Open(std::move(rows), aMode);
  }

  TWordListView* View() const { return dialog->WordListView; }
  QListView* Right() const { return dialog->ExcludedListBox; }

  static std::string Utf8(const QString& aText) { return aText.toStdString(); }

  // The rows' texts; selected ones in [brackets], the focused one marked with *.
  static std::string Rows(QAbstractItemView* aView) {
    std::string out;
    QItemSelectionModel* selection = aView->selectionModel();
    for (int row = 0; row < aView->model()->rowCount(); ++row) {
      const QModelIndex index = aView->model()->index(row, 0);
      std::string text = Utf8(index.data().toString());
      if (selection->isRowSelected(row, QModelIndex())) text = "[" + text + "]";
      if (selection->currentIndex().row() == row && selection->currentIndex().isValid()) {
        text += "*";
      }
      out += (out.empty() ? "" : " ") + text;
    }
    return out;
  }
  std::string Left() const { return Rows(View()); }
  std::string RightRows() const { return Rows(Right()); }

  QPoint RowCenter(QAbstractItemView* aView, int aRow, int aColumn = 0) const {
    return aView->visualRect(aView->model()->index(aRow, aColumn)).center();
  }
  void ClickRow(QAbstractItemView* aView, int aRow, Qt::KeyboardModifiers aKeys = {}) {
    QTest::mouseClick(aView->viewport(), Qt::LeftButton, aKeys, RowCenter(aView, aRow));
  }
  void ClickHeader(int aSection) {
    QHeaderView* header = View()->header();
    const int x = header->sectionViewportPosition(aSection) + header->sectionSize(aSection) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  }
  // Paints the view now, so that the underlined words' places are recorded.
  void Paint() {
    View()->viewport()->repaint();
    QApplication::processEvents();
  }

  TSpellerConfirmDialog::TOptions options;
  TSegmentDataList segments;
  TUnknownWordList confirmed;
  TUnknownWordList discarded;
  std::shared_ptr<TFakeSpeller> speller = std::make_shared<TFakeSpeller>();
  std::unique_ptr<TSpellerConfirmDialog> dialog;
  std::unique_ptr<QAbstractItemModelTester> leftTester;
  std::unique_ptr<QAbstractItemModelTester> rightTester;
};

}  // namespace vettra::testing
