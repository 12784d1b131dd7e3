/*
 * Answers Qt's questions about the two lists straight from the review model, so a cell is as
 * current as the list behind it. Since no rows are kept here, Qt learns of a change only through
 * the pair Before and After, which must bracket the change itself. SelectRows and SelectedRows
 * convert between plain row numbers and Qt's selection ranges, for callers that save a selection
 * and put it back.
 */
#include "review/word_list_item_models.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "gui/qt_text.h"

namespace vettra {

// Call this while the list still has its old contents, then change the list, then call After with
// the same kind. aIndex is the row the new entry will take or the row about to go; a reset ignores
// it.
void TListItemModelBase::Before(IReviewView::TListChange aChange, int aIndex) {
  switch (aChange) {
    case IReviewView::lcInsert:
      beginInsertRows(QModelIndex(), aIndex, aIndex);
      break;
    case IReviewView::lcRemove:
      beginRemoveRows(QModelIndex(), aIndex, aIndex);
      break;
    case IReviewView::lcReset:
      beginResetModel();
      break;
  }
}

void TListItemModelBase::After(IReviewView::TListChange aChange) {
  switch (aChange) {
    case IReviewView::lcInsert:
      endInsertRows();
      break;
    case IReviewView::lcRemove:
      endRemoveRows();
      break;
    case IReviewView::lcReset:
      endResetModel();
      break;
  }
}

void SelectRows(QItemSelectionModel& aSelection, const std::vector<int32_t>& aRows) {
  if (aRows.empty()) return;
  std::vector<int32_t> rows = aRows;
  std::sort(rows.begin(), rows.end());
  // The ranges span from column 0 to the last column, so whole rows are selected whatever the
  // model's width.
  const QAbstractItemModel* model = aSelection.model();
  const int last = model->columnCount() - 1;
  QItemSelection selection;
  // Each pass takes one run of adjoining rows. The test for "at most one more" also swallows
  // duplicates: 7, 3, 4, 4, 9 sorts to 3, 4, 4, 7, 9 and gives the ranges 3-4, 7 and 9.
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
    selection.select(model->index(rows[i], 0), model->index(rows[j], last));
    i = j + 1;
  }
  // Select adds to what is already selected; a caller that wants only these rows clears the
  // selection first.
  aSelection.select(selection, QItemSelectionModel::Select);
}

std::vector<int32_t> SelectedRows(const QItemSelectionModel& aSelection) {
  std::vector<int32_t> rows;
  for (const QItemSelectionRange& range : aSelection.selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  // Ranges come in no promised order, and a row can lie in several of them when its columns were
  // selected apart, so the rows are sorted and then made unique.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

TWordListItemModel::TWordListItemModel(const TSpellerConfirmModel& aModel, QObject* aParent)
    : TListItemModelBase(aParent), FModel(aModel) {}

TWordListItemModel::TRowContents TWordListItemModel::WordListViewData(int aRow) const {
  const TUnknownWord* word = WordAt(aRow);
  if (word == nullptr) return {"???", "0", nullptr};
  return {ToQString(word->Text()), QString::number(word->Data().size()), word};
}

const TUnknownWord* TWordListItemModel::WordAt(int aRow) const {
  // Qt may still ask for a row that has just gone, so the bounds are checked before the list is
  // indexed.
  if (aRow < 0 || aRow >= FModel.UnknownWords().Count()) return nullptr;
  return FModel.UnknownWords()[aRow];
}

int TWordListItemModel::rowCount(const QModelIndex& aParent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return aParent.isValid() ? 0 : FModel.UnknownWords().Count();
}

int TWordListItemModel::columnCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : kWordListColumnCount;
}

QVariant TWordListItemModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid()) return {};
  if (aRole == Qt::DisplayRole) {
    // The sample depends on the cell's width, so the delegate builds it.
    if (aIndex.column() == wcWord) return WordListViewData(aIndex.row()).Caption;
    if (aIndex.column() == wcInstances) return WordListViewData(aIndex.row()).Count;
  }
  if (aRole == Qt::TextAlignmentRole && aIndex.column() == wcInstances) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant TWordListItemModel::headerData(int aSection, Qt::Orientation aOrientation,
                                        int aRole) const {
  if (aOrientation != Qt::Horizontal) return {};
  if (aRole == Qt::TextAlignmentRole && aSection == wcInstances) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (aRole != Qt::DisplayRole) return {};
  static const char* const captions[kWordListColumnCount] = {"Word", "Instances", "Sample"};
  return aSection >= 0 && aSection < kWordListColumnCount ? QString(captions[aSection])
                                                          : QVariant();
}

TExcludedItemModel::TExcludedItemModel(const TSpellerConfirmModel& aModel, QObject* aParent)
    : TListItemModelBase(aParent), FModel(aModel) {}

int TExcludedItemModel::rowCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : FModel.Excluded().Count();
}

int TExcludedItemModel::columnCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : 1;
}

QVariant TExcludedItemModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || aIndex.row() >= FModel.Excluded().Count()) return {};
  if (aRole == Qt::DisplayRole) return ToQString(FModel.Excluded().Text(aIndex.row()));
  return {};
}

}  // namespace vettra
