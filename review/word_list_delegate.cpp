/*
 * Draws the word list cell by cell, taking colours, focus and sort column from the view and the
 * row's contents from the view's item model at the time of painting. paint picks a method by
 * column, and each one fills its background before it draws text. PaintSample also reports back to
 * the view where it drew the word.
 */
#include "review/word_list_delegate.h"

#include <QPainter>

#include <algorithm>
#include <vector>

#include "engine/scripts.h"
#include "gui/qt_text.h"
#include "review/segment_text.h"
#include "review/word_list_sample_text.h"
#include "review/word_list_view.h"

namespace vettra {
namespace {

const QColor kPureBlue(0, 0, 255);

}  // namespace

TWordListDelegate::TWordListDelegate(TWordListView& aView)
    : QStyledItemDelegate(&aView), FView(aView) {}

void TWordListDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                              const QModelIndex& aIndex) const {
  const bool selected = (aOption.state & QStyle::State_Selected) != 0;
  // The painter is shared with the cells drawn next, while the methods below change its font, pen
  // and clipping; restore undoes all of that.
  aPainter->save();
  aPainter->setFont(aOption.font);
  switch (aIndex.column()) {
    case wcWord:
      PaintWord(*aPainter, aOption.rect, aIndex.row(), selected);
      break;
    case wcInstances:
      PaintCount(*aPainter, aOption.rect, aIndex.row(), selected);
      break;
    default:  // wcSample
      PaintSample(*aPainter, aOption.rect, aIndex.row(), selected);
      break;
  }
  aPainter->restore();
}

void TWordListDelegate::PaintWord(QPainter& aPainter, const QRect& aCell, int aRow,
                                  bool aSelected) const {
  const bool sorted = FView.SortCol() == TSpellerConfirmModel::LsWord;
  QColor background = sorted ? FView.FColorSorted : FView.FColorWindow;
  QColor text = sorted && FView.FBitsPerPixel < 15 ? kPureBlue : FView.FColorWindowText;
  // Selection and focus take precedence over the tint of the sorted column.
  if (aSelected || aRow == FView.FocusedRow()) {
    const TWordListView::TItemColors colors = FView.GetItemColors(aRow, aSelected);
    background = colors.Background;
    text = colors.Text;
  }
  aPainter.fillRect(aCell, background);
  aPainter.setPen(text);
  const QRect inner = aCell.adjusted(4, 0, -2, 0);
  const QString caption = FView.ItemModel()->WordListViewData(aRow).Caption;
  const std::vector<std::size_t> latin = LatinLettersOfMixedWord(ToU16(caption));
  const QFontMetrics metrics = aPainter.fontMetrics();
  // A caption too wide for the cell is shortened and drawn in one piece, without marking its Latin
  // letters.
  if (latin.empty() || metrics.horizontalAdvance(caption) > inner.width()) {
    aPainter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(caption, Qt::ElideRight, inner.width()));
    return;
  }
  // The Latin letters of a Cyrillic word stand out: the palette's link colour, underlined (on
  // a selected row in the row's own text colour, underlined).
  const QFont plain = aPainter.font();
  QFont marked = plain;
  marked.setUnderline(true);
  const QColor latinColour =
      aSelected && FView.hasFocus() ? text : FView.palette().color(QPalette::Link);
  // Drawn in runs of one script, so that marks combine with their letters.
  QRect rest = inner;
  // The positions count UTF-16 units, as the indexes of the caption do, so the two can be compared
  // directly.
  auto isLatin = [&latin](int aAt) {
    return std::find(latin.begin(), latin.end(), static_cast<std::size_t>(aAt)) != latin.end();
  };
  // Each run goes from start up to but not including end. With five letters and only position 2
  // Latin, the runs are 0 to 2, 2 to 3 and 3 to 5.
  for (int start = 0; start < caption.size();) {
    int end = start + 1;
    while (end < caption.size() && isLatin(end) == isLatin(start)) ++end;
    const QString run = caption.mid(start, end - start);
    aPainter.setFont(isLatin(start) ? marked : plain);
    aPainter.setPen(isLatin(start) ? latinColour : text);
    aPainter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run);
    // The next run starts where this one ended, measured in the font this one was drawn with.
    rest.setLeft(rest.left() + QFontMetrics(aPainter.font()).horizontalAdvance(run));
    start = end;
  }
}

void TWordListDelegate::PaintCount(QPainter& aPainter, const QRect& aCell, int aRow,
                                   bool aSelected) const {
  const bool sorted = FView.SortCol() == TSpellerConfirmModel::LsCount;
  const TWordListItemModel::TRowContents row = FView.ItemModel()->WordListViewData(aRow);
  QRect cell = aCell;
  QColor background = sorted ? FView.FColorSorted : FView.FColorWindow;
  QColor text = sorted && FView.FBitsPerPixel < 15 ? kPureBlue : FView.FColorWindowText;
  QString caption = row.Count;
  if (aRow == FView.FocusedRow()) {
    // The focused row counts its instances as the instance selector steps through them.
    const TWordListView::TItemColors colors = FView.GetItemColors(aRow, aSelected);
    background = colors.Background;
    text = colors.Text;
    // On the third of seven instances this reads "3 of 7"; other rows show the plain count.
    caption = QString("%1 of %2").arg(FView.InstancePosition()).arg(row.Count);
    // Filled before the right edge is drawn in, so that the margin of 6 pixels gets the background
    // too.
    aPainter.fillRect(cell, background);
    cell.setRight(cell.right() - 6);
    if (aPainter.fontMetrics().horizontalAdvance(caption) > cell.width()) {
      QFont smaller = aPainter.font();
      // A font set in pixels reports a point size of -1, so its pixel size is reduced instead.
      // Either way the size drops by 2, from 9 to 7 for example, but not below 1, since Qt refuses
      // a size of zero or less.
      if (smaller.pointSizeF() > 0) {
        smaller.setPointSizeF(std::max(1.0, smaller.pointSizeF() - 2));
      } else {
        smaller.setPixelSize(std::max(1, smaller.pixelSize() - 2));
      }
      aPainter.setFont(smaller);
      cell.translate(0, 2);
    }
  } else {
    if (aSelected) {
      const TWordListView::TItemColors colors = FView.GetItemColors(aRow, aSelected);
      background = colors.Background;
      text = colors.Text;
    }
    aPainter.fillRect(cell, background);
    cell.setRight(cell.right() - 6);
  }
  aPainter.setPen(text);
  // If even the smaller font is too wide, the caption is cut with an ellipsis.
  aPainter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    aPainter.fontMetrics().elidedText(caption, Qt::ElideRight, cell.width()));
}

void TWordListDelegate::PaintSample(QPainter& aPainter, const QRect& aCell, int aRow,
                                    bool aSelected) const {
  const TWordListView::TItemColors colors = FView.GetItemColors(aRow, aSelected);
  aPainter.fillRect(aCell, colors.Background);
  QRect cell = aCell;
  cell.setLeft(cell.left() + 2);
  const TUnknownWord* unknown = FView.ItemModel()->WordAt(aRow);
  // A row without a word or without instances shows the background only.
  if (unknown == nullptr || unknown->Data().empty()) return;

  const std::vector<const TSegmentData*>& instances = unknown->Data();
  // Rows show their first instance, but the focused row shows the one chosen in the instance
  // selector. That position counts from 1, so position 3 reads index 2; one out of range falls
  // back to the first instance.
  std::size_t instance = 0;
  if (aRow == FView.FocusedRow()) {
    const int32_t position = FView.InstancePosition();
    if (position >= 1 && static_cast<std::size_t>(position) <= instances.size()) {
      instance = static_cast<std::size_t>(position - 1);
    }
  }
  if (instances[instance] == nullptr) return;
  const QFontMetrics metrics = aPainter.fontMetrics();
  // Lets BuildSample measure text in the font of this cell, so that the sample is fitted to the
  // width it will really take.
  auto width = [&metrics](std::u16string_view aText) {
    return metrics.horizontalAdvance(ToQString(aText));
  };
  const TSample sample = BuildSample(OnOneLine(ShownSegmentText(instances[instance]->Target())),
                                     unknown->Text(), cell.width(), width);

  // The fill behind the word is as wide as the word and could otherwise run past the end of the
  // cell.
  aPainter.setClipRect(cell);
  aPainter.setPen(colors.Text);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  // No word is marked in the sample, so it is drawn as plain text, shortened if need be.
  if (sample.Length == 0) {
    aPainter.drawText(cell, flags,
                      metrics.elidedText(ToQString(sample.Text), Qt::ElideRight, cell.width()));
    return;
  }
  const std::u16string_view text = sample.Text;
  // Position counts from 1. With Position 5 and Length 4 the word takes indexes 4 to 7, and the
  // text after it starts at index 8.
  const std::size_t start = static_cast<std::size_t>(sample.Position - 1);
  const std::size_t length = static_cast<std::size_t>(sample.Length);
  QRect bounds = cell;
  const QString before = ToQString(text.substr(0, start));
  aPainter.drawText(bounds, flags, before);
  bounds.setLeft(bounds.left() + metrics.horizontalAdvance(before));

  const QString word = ToQString(text.substr(start, length));
  const int wordWidth = metrics.horizontalAdvance(word);
  // The word's background has to be painted before its letters, or it would cover them.
  aPainter.fillRect(QRect(bounds.left(), bounds.top(), wordWidth, bounds.height()),
                    colors.WordBackground);
  QFont underlined = aPainter.font();
  underlined.setUnderline(true);
  aPainter.setFont(underlined);
  aPainter.setPen(colors.WordText);
  aPainter.drawText(bounds, flags, word);
  // bounds still reaches to the right edge of the cell here, so the width of the word is passed
  // separately.
  FView.RecordHotRect(aRow, bounds, wordWidth);
  bounds.setLeft(bounds.left() + wordWidth);

  QFont plain = aPainter.font();
  plain.setUnderline(false);
  aPainter.setFont(plain);
  aPainter.setPen(colors.Text);
  aPainter.drawText(bounds, flags, ToQString(text.substr(start + length)));
}

}  // namespace vettra
