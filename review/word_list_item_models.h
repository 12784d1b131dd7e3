#pragma once

// The item models of the review window's two lists and the selection helpers of their views.
// Neither model holds rows of its own: both ask the review model for every cell.

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

#include "review/review_model.h"

class QItemSelectionModel;

namespace vettra {

// Announces a list's changes to Qt views in the form Qt expects.
class TListItemModelBase : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void Before(IReviewView::TListChange aChange, int aIndex);
  void After(IReviewView::TListChange aChange);
};

// Selects the given rows (in any order) with one selection of contiguous ranges: tens of
// thousands of single selections would take quadratic time.
void SelectRows(QItemSelectionModel& aSelection, const std::vector<int32_t>& aRows);
// The selected rows, ascending.
std::vector<int32_t> SelectedRows(const QItemSelectionModel& aSelection);

// The word list's columns, left to right.
enum TWordListColumn : int { wcWord = 0, wcInstances = 1, wcSample = 2 };
inline constexpr int kWordListColumnCount = 3;

// The word, the instance count and the sample (drawn by the delegate), for the model's
// left-hand list.
class TWordListItemModel : public TListItemModelBase {
 public:
  TWordListItemModel(const TSpellerConfirmModel& aModel, QObject* aParent);

  // The row's caption, instance count and word; "???", "0" and none for a row beyond the list
  // (asked for while the list shrinks).
  struct TRowContents {
    QString Caption;
    QString Count;
    const TUnknownWord* Word = nullptr;
  };
  TRowContents WordListViewData(int aRow) const;
  // The row's word alone, none beyond the list.
  const TUnknownWord* WordAt(int aRow) const;

  int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override;

 private:
  const TSpellerConfirmModel& FModel;
};

// The right-hand list: the entries' texts.
class TExcludedItemModel : public TListItemModelBase {
 public:
  TExcludedItemModel(const TSpellerConfirmModel& aModel, QObject* aParent);

  int rowCount(const QModelIndex& aParent) const override;
  int columnCount(const QModelIndex& aParent) const override;
  QVariant data(const QModelIndex& aIndex, int aRole) const override;

 private:
  const TSpellerConfirmModel& FModel;
};

}  // namespace vettra
