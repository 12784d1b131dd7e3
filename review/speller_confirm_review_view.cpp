// The review window as the review model's view: list changes, selections replayed across a
// suspended repaint, the progress bar and the status line.

#include "review/speller_confirm_dialog.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/qt_text.h"
#include "review/instance_panel.h"
#include "review/progress_dialog.h"
#include "review/speller_confirm_options_frame.h"
#include "review/word_list_item_models.h"
#include "review/word_list_view.h"

namespace vettra {

IReviewProgress* TSpellerConfirmDialog::ProgressWindow() {
  return TProgressDialog::Global();
}

// Calls may nest; only the outermost one records the selections and stops repainting, and it needs
// a matching EndUpdate. The selections are kept as word texts, not rows, because rows can shift or
// vanish while the lists change.
void TSpellerConfirmDialog::BeginUpdate() {
  if (FUpdateDepth++ > 0) return;
  FSelectRequest = TSelectRequest::None;
  FKeepLeft.clear();
  FKeepRight.clear();
  FKeepCurrentLeft.clear();
  for (const QModelIndex& index : WordListView->selectionModel()->selectedRows()) {
    FKeepLeft.push_back(ToU16(index.data().toString()));
  }
  // The current entry is kept apart from the selection, since it need not be selected. It may also
  // stand in another column, so the word is read from its row's word column.
  QModelIndex current = WordListView->selectionModel()->currentIndex();
  if (current.isValid())
    FKeepCurrentLeft = ToU16(current.siblingAtColumn(wcWord).data().toString());
  for (const QModelIndex& index : ExcludedListBox->selectionModel()->selectedRows()) {
    FKeepRight.push_back(ToU16(index.data().toString()));
  }
  WordListView->setUpdatesEnabled(false);
  ExcludedListBox->setUpdatesEnabled(false);
}

void TSpellerConfirmDialog::EndUpdate() {
  // Inner calls only lower the depth. The outermost one closes the gathered resets, then settles
  // the selections, then lets the lists repaint, so no half-changed state is drawn.
  if (--FUpdateDepth > 0) return;
  // A call without its BeginUpdate would leave -1 here; the next BeginUpdate would then reach only
  // 0, and list changes inside it would not be gathered.
  FUpdateDepth = 0;
  const bool reset = FResetting[lsLeft] || FResetting[lsRight];
  // Closes the reset that ListAboutToChange opened for this side. It must come before the
  // selections are touched, as they need indexes of the new contents.
  if (FResetting[lsLeft]) FWordListModel->After(lcReset);
  if (FResetting[lsRight]) FExcludedModel->After(lcReset);
  FResetting[lsLeft] = FResetting[lsRight] = false;

  switch (FSelectRequest) {
    case TSelectRequest::FirstItems:
      ApplySelectFirst(false);
      break;
    case TSelectRequest::FirstAfterSwap:
      ApplySelectFirst(true);
      break;
    case TSelectRequest::Cleared:
    case TSelectRequest::None:
      // With no request and no reset the selections still stand and are left alone. After Cleared
      // the kept texts are gone, so only words that SelectExcluded added later are selected again.
      if (reset || FSelectRequest == TSelectRequest::Cleared) {
        // Selections follow their words across the reset.
        QItemSelectionModel* left = WordListView->selectionModel();
        QItemSelectionModel* right = ExcludedListBox->selectionModel();
        left->clearSelection();
        right->clearSelection();
        const TUnknownWordSortedList& words = FModel.UnknownWords();
        if (!FKeepCurrentLeft.empty()) {
          // A word that has left the list gives a negative row and is dropped. NoUpdate moves the
          // current entry without selecting it, which leaves the selection to SelectRows.
          int32_t row = words.IndexOfText(FKeepCurrentLeft);
          if (row >= 0)
            left->setCurrentIndex(FWordListModel->index(row, 0), QItemSelectionModel::NoUpdate);
        }
        // One selection of ranges each: row by row would take quadratic time.
        std::vector<int32_t> rows;
        for (const std::u16string& text : FKeepLeft) {
          int32_t row = words.IndexOfText(text);
          if (row >= 0) rows.push_back(row);
        }
        SelectRows(*left, rows);
        rows.clear();
        for (const std::u16string& text : FKeepRight) {
          int32_t row = FModel.Excluded().FindExact(text);
          if (row >= 0) rows.push_back(row);
        }
        SelectRows(*right, rows);
      }
      break;
  }
  FSelectRequest = TSelectRequest::None;
  FKeepLeft.clear();
  FKeepRight.clear();
  FKeepCurrentLeft.clear();
  FollowSelection(*ExcludedListBox->selectionModel());
  WordListView->setUpdatesEnabled(true);
  ExcludedListBox->setUpdatesEnabled(true);
  UpdateActionStates();
}

void TSpellerConfirmDialog::FollowSelection(QItemSelectionModel& aSelection) {
  // A reset leaves no current entry, while the instance panel shows the current one: it goes
  // to the first selected entry, as if the user had clicked it.
  const QModelIndexList selected = aSelection.selectedRows();
  // Nothing to do when no row is selected or the current entry is already among the selected ones.
  // The selected rows come in no promised order, hence the search for the smallest index, which is
  // the topmost row.
  if (selected.isEmpty() || aSelection.isSelected(aSelection.currentIndex())) return;
  aSelection.setCurrentIndex(*std::min_element(selected.begin(), selected.end()),
                             QItemSelectionModel::NoUpdate);
}

void TSpellerConfirmDialog::ListAboutToChange(TListSide aSide, TListChange aChange,
                                              int32_t aIndex) {
  // Words may be freed and others made at the same addresses.
  SegmentPanel->Invalidate();
  TListItemModelBase* model = aSide == lsLeft ? static_cast<TListItemModelBase*>(FWordListModel)
                                              : static_cast<TListItemModelBase*>(FExcludedModel);
  // Within an update the first change of a side opens one reset, and the later ones are covered by
  // it: 500 words removed one by one cost the view one reset instead of 500. The index is -1
  // because a reset concerns no single row.
  if (FUpdateDepth > 0) {
    if (!FResetting[aSide]) {
      FResetting[aSide] = true;
      model->Before(lcReset, -1);
    }
    return;
  }
  model->Before(aChange, aIndex);
}

// Completes the change that ListAboutToChange announced, so outside an update the two must come in
// pairs. Inside one, EndUpdate sends the single closing call instead.
void TSpellerConfirmDialog::ListChanged(TListSide aSide, TListChange aChange, int32_t /*aIndex*/) {
  if (FUpdateDepth > 0) return;
  TListItemModelBase* model = aSide == lsLeft ? static_cast<TListItemModelBase*>(FWordListModel)
                                              : static_cast<TListItemModelBase*>(FExcludedModel);
  model->After(aChange);
}

// aIndex must be a valid row at the time of the call. Inside an update it may be out of date by
// the end, so the text is kept and EndUpdate looks up its row then.
void TSpellerConfirmDialog::SelectExcluded(int32_t aIndex) {
  if (FUpdateDepth > 0) {
    FKeepRight.push_back(FModel.Excluded().Text(aIndex));
    return;
  }
  SelectRightRow(aIndex);
}

// A row outside the list is ignored. Select adds the row to those already selected, so repeated
// calls build up a selection.
void TSpellerConfirmDialog::SelectRightRow(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FExcludedModel->rowCount(QModelIndex())) return;
  ExcludedListBox->selectionModel()->select(FExcludedModel->index(aIndex, 0),
                                            QItemSelectionModel::Select);
}

// Inside an update the request replaces the selections kept so far, and EndUpdate carries it out.
// Of several such requests the last one counts, as they share FSelectRequest.
void TSpellerConfirmDialog::SelectFirstItems() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::FirstItems;
    return;
  }
  ApplySelectFirst(false);
}

void TSpellerConfirmDialog::ClearSelections() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::Cleared;
    return;
  }
  WordListView->selectionModel()->clearSelection();
  ExcludedListBox->selectionModel()->clearSelection();
}

void TSpellerConfirmDialog::SelectFirstAfterSwap() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::FirstAfterSwap;
    return;
  }
  ApplySelectFirst(true);
}

// An empty list simply ends up with nothing selected. On the left the first row becomes both
// current and selected, across all its columns.
void TSpellerConfirmDialog::ApplySelectFirst(bool aAfterSwap) {
  QItemSelectionModel* left = WordListView->selectionModel();
  QItemSelectionModel* right = ExcludedListBox->selectionModel();
  left->clearSelection();
  if (FWordListModel->rowCount(QModelIndex()) > 0) {
    QModelIndex first = FWordListModel->index(0, 0);
    left->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (aAfterSwap) WordListView->scrollTo(first);
  }
  right->clearSelection();
  if (FExcludedModel->rowCount(QModelIndex()) > 0) {
    QModelIndex first = FExcludedModel->index(0, 0);
    // After a swap the first excluded entry also becomes the current one; otherwise it is only
    // selected and the current entry stays where it was.
    if (aAfterSwap) {
      right->setCurrentIndex(first, QItemSelectionModel::Select);
    } else {
      right->select(first, QItemSelectionModel::Select);
    }
  }
}

void TSpellerConfirmDialog::RefitColumns() {
  WordListView->RefitColumns();
}

void TSpellerConfirmDialog::ShowProgressBar(int32_t aMax) {
  // The bar covers the left two thirds of the status bar: one at 0, 570 of 900 by 24 pixels gives
  // a bar at 1, 572 of 600 by 22.
  QRect bar = MainStatusBar->geometry();
  MainProgressBar->setGeometry(bar.left() + 1, bar.top() + 2, bar.width() * 2 / 3,
                               bar.height() - 2);
  // A range of 0 to 0 would make the bar a busy indicator.
  MainProgressBar->setRange(0, std::max(1, aMax));
  MainProgressBar->setValue(0);
  MainProgressBar->show();
  // Brings the bar in front of sibling widgets that cover the same place.
  MainProgressBar->raise();
}

void TSpellerConfirmDialog::SetProgressPosition(int32_t aPosition) {
  MainProgressBar->setValue(aPosition);
}

void TSpellerConfirmDialog::HideProgressBar() {
  MainProgressBar->hide();
}

void TSpellerConfirmDialog::StatusLineChanged(const std::u16string& aText) {
  StatusPanel->setText(ToQString(aText));
}

void TSpellerConfirmDialog::WorkingModeChanged() {
  UpdateModeLabel();
  UpdateModeMenus();
}

void TSpellerConfirmDialog::SpellerOptionsChanged(TVtSpellerOptions aOptions) {
  OptionsFrame->SetOptions(aOptions);
}

}  // namespace vettra
