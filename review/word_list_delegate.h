#pragma once

#include <QStyledItemDelegate>

namespace vettra {

class TWordListView;

// Paints the three columns of the word list: the sorted column's tint, the focused row's
// instance counter and the sample with the word underlined.
class TWordListDelegate : public QStyledItemDelegate {
 public:
  explicit TWordListDelegate(TWordListView& aView);
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
             const QModelIndex& aIndex) const override;

 private:
  void PaintWord(QPainter& aPainter, const QRect& aCell, int aRow, bool aSelected) const;
  void PaintCount(QPainter& aPainter, const QRect& aCell, int aRow, bool aSelected) const;
  void PaintSample(QPainter& aPainter, const QRect& aCell, int aRow, bool aSelected) const;

  TWordListView& FView;
};

}  // namespace vettra
