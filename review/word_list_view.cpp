#include "review/word_list_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "gui/qt_text.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "review/segment_text.h"
#include "review/suggestion_worker.h"

namespace vettra {
namespace {

constexpr int kColumnCount = 3;
constexpr int kMinimumWordWidth = 60;
constexpr int kMinimumCountWidth = 40;
const QColor kPureRed(255, 0, 0);
const QColor kPureBlue(0, 0, 255);

bool IsAlphaNumeric(char16_t c) {
  return platform::IsLetter(c) || platform::IsDecimalDigit(c);
}

bool HasUpperLetter(std::u16string_view aText) {
  return std::any_of(aText.begin(), aText.end(),
                     [](char16_t c) { return platform::IsUpperLetter(c); });
}

// The first occurrence of aWord in aText whose neighbours are neither letters nor digits.
std::size_t FindWholeWord(std::u16string_view aText, std::u16string_view aWord) {
  for (std::size_t at = aText.find(aWord); at != std::u16string_view::npos;
       at = aText.find(aWord, at + 1)) {
    const std::size_t end = at + aWord.size();
    if ((at == 0 || !IsAlphaNumeric(aText[at - 1])) &&
        (end >= aText.size() || !IsAlphaNumeric(aText[end]))) {
      return at;
    }
  }
  return std::u16string_view::npos;
}

// Line breaks and tabs drawn on one line take the place of blanks, keeping every position.
std::u16string OnOneLine(std::u16string_view aText) {
  std::u16string text(aText);
  for (char16_t& c : text)
    if (c < u' ') c = u' ';
  return text;
}

// Whether tick count aNow has reached aTime.
bool Reached(uint32_t aNow, uint32_t aTime) {
  return static_cast<int32_t>(aNow - aTime) >= 0;
}

}  // namespace

// --- item model -------------------------------------------------------------------------------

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
  const QAbstractItemModel* model = aSelection.model();
  const int last = model->columnCount() - 1;
  QItemSelection selection;
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1) ++j;
    selection.select(model->index(rows[i], 0), model->index(rows[j], last));
    i = j + 1;
  }
  aSelection.select(selection, QItemSelectionModel::Select);
}

std::vector<int32_t> SelectedRows(const QItemSelectionModel& aSelection) {
  std::vector<int32_t> rows;
  for (const QItemSelectionRange& range : aSelection.selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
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
  if (aRow < 0 || aRow >= FModel.UnknownWords().Count()) return nullptr;
  return FModel.UnknownWords()[aRow];
}

int TWordListItemModel::rowCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : FModel.UnknownWords().Count();
}

int TWordListItemModel::columnCount(const QModelIndex& aParent) const {
  return aParent.isValid() ? 0 : kColumnCount;
}

QVariant TWordListItemModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid()) return {};
  if (aRole == Qt::DisplayRole) {
    // The sample depends on the cell's width, so the delegate builds it.
    if (aIndex.column() == 0) return WordListViewData(aIndex.row()).Caption;
    if (aIndex.column() == 1) return WordListViewData(aIndex.row()).Count;
  }
  if (aRole == Qt::TextAlignmentRole && aIndex.column() == 1) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant TWordListItemModel::headerData(int aSection, Qt::Orientation aOrientation,
                                        int aRole) const {
  if (aOrientation != Qt::Horizontal) return {};
  if (aRole == Qt::TextAlignmentRole && aSection == 1) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (aRole != Qt::DisplayRole) return {};
  static const char* const captions[kColumnCount] = {"Word", "Instances", "Sample"};
  return aSection >= 0 && aSection < kColumnCount ? QString(captions[aSection]) : QVariant();
}

// --- sample and tip texts ---------------------------------------------------------------------

TSample BuildSample(std::u16string_view aText, std::u16string_view aWord, int aCellWidth,
                    const std::function<int(std::u16string_view)>& aWidth) {
  TSample sample{std::u16string(aText), 0, 0};
  if (aWord.empty()) return sample;
  // A word in lower case also matches its capitalised occurrences; one with a capital only
  // its own case.
  const std::size_t at = HasUpperLetter(aWord) ? FindWholeWord(aText, aWord)
                                               : FindWholeWord(platform::ToLowerInvariant(aText),
                                                               platform::ToLowerInvariant(aWord));
  if (at == std::u16string_view::npos) return sample;
  sample.Position = static_cast<int32_t>(at) + 1;
  sample.Length = static_cast<int32_t>(aWord.size());
  if (aWidth(aText) < aCellWidth - 16) return sample;

  // A window of k words around the occurrence, narrowed while it does not fit.
  const std::size_t size = aText.size();
  std::size_t left = at;
  std::size_t right = at;
  for (int k = 12;; k -= 2) {
    left = at;
    right = at;
    int words = 0;
    while (words < k && (left > 0 || right < size)) {
      while (left > 0 && !IsAlphaNumeric(aText[left - 1])) --left;
      bool passed = false;
      while (left > 0 && IsAlphaNumeric(aText[left - 1])) {
        --left;
        passed = true;
      }
      if (passed) ++words;
      while (right < size && !IsAlphaNumeric(aText[right])) ++right;
      passed = false;
      while (right < size && IsAlphaNumeric(aText[right])) {
        ++right;
        passed = true;
      }
      if (passed) ++words;
    }
    if (k <= 6 || aWidth(aText.substr(left, right - left)) + 3 < aCellWidth - 8) break;
  }
  std::u16string piece(aText.substr(left, right - left));
  int32_t position = sample.Position - static_cast<int32_t>(left);
  if (left > 0) {
    piece.insert(0, u"...");
    position += 3;
  }
  if (right < size) piece += u"...";
  sample.Text = std::move(piece);
  sample.Position = position;
  return sample;
}

std::u16string TipContentFor(std::u16string_view aWord, const TStringArray& aSuggestions,
                             int32_t aCount) {
  std::u16string lines;
  const std::size_t n = aCount > 0 ? std::min<std::size_t>(aCount, aSuggestions.size()) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (aSuggestions[i].find(u' ') != std::u16string::npos) continue;
    lines += u"\r\n" + aSuggestions[i];
  }
  if (lines.empty()) return u"No suggestions for \"" + std::u16string(aWord) + u"\"";
  return u"Suggestions for \"" + std::u16string(aWord) + u"\":" + lines;
}

// --- the view ---------------------------------------------------------------------------------

TWordListView::TWordListView(TSpellerConfirmModel& aModel, QWidget* aParent)
    : QTreeView(aParent), FModel(aModel), FItemModel(new TWordListItemModel(aModel, this)) {
  setModel(FItemModel);
  setItemDelegate(new TWordListDelegate(*this));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setMouseTracking(true);
  setSortingEnabled(false);

  QHeaderView* head = header();
  head->setSectionsMovable(false);
  head->setSectionsClickable(true);
  head->setMinimumSectionSize(kMinimumCountWidth);
  head->setStretchLastSection(true);
  head->resizeSection(0, FSavedWidths[0]);
  head->resizeSection(1, FSavedWidths[1]);
  connect(head, &QHeaderView::sectionClicked, this,
          [this](int aColumn) { WordListViewColumnClick(aColumn); });
  connect(head, &QHeaderView::sectionResized, this, [this](int aSection, int, int aSize) {
    if (aSection >= 2) return;
    FSavedWidths[aSection] = aSize;
    FDoListResize = true;
  });
  connect(head, &QHeaderView::sectionHandleDoubleClicked, this, [this] { FDoListResize = true; });
  // A reset gives the header new sections of the default size; the widths stay the user's.
  connect(FItemModel, &QAbstractItemModel::modelReset, this, [this] {
    header()->resizeSection(0, FSavedWidths[0]);
    header()->resizeSection(1, FSavedWidths[1]);
  });

  SetColors();
  if (QScreen* screen = QGuiApplication::primaryScreen()) FBitsPerPixel = screen->depth();
}

TWordListView::~TWordListView() {
  // The worker's thread ends before the view that receives its answers.
  FSuggestions.reset();
}

int TWordListView::FocusedRow() const {
  const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() : -1;
}

int TWordListView::TopRow() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : -1;
}

int TWordListView::VisibleRowCount() const {
  const int top = TopRow();
  if (top < 0) return 0;
  const int height = rowHeight(FItemModel->index(top, 0));
  return height > 0 ? viewport()->height() / height : 0;
}

void TWordListView::SetColors() {
  // The system colours of the list are the palette's: window Base, window text Text,
  // highlight Highlight, button face Button, info background ToolTipBase, the gradient of
  // inactive captions AlternateBase and inactive captions Midlight.
  const QPalette& p = palette();
  FColorWindow = p.color(QPalette::Active, QPalette::Base);
  FColorWindowText = p.color(QPalette::Active, QPalette::Text);
  FColorSorted = p.color(QPalette::Active, QPalette::ToolTipBase);
  FColorSelected = p.color(QPalette::Active, QPalette::Highlight);
  FFontColorSelected = FColorWindow;
  FColorSelected2 = p.color(QPalette::Active, QPalette::Button);
  FFontColorSelected2 = FColorWindowText;
  FColorHighlight = p.color(QPalette::Active, QPalette::AlternateBase);
  FFontColorHighlight = kPureRed;
  FColorHighlight2 = p.color(QPalette::Active, QPalette::Midlight);
  FColorHighlight3 = FColorSorted;
  FFontColorHighlight3 = kPureRed;
}

TWordListView::TItemColors TWordListView::GetItemColors(int aRow, bool aSelected) const {
  const bool focused = hasFocus();
  if (aSelected || (focused && aRow == FocusedRow())) {
    if (focused) return {FColorSelected, FFontColorSelected, FColorHighlight, FFontColorHighlight};
    return {FColorSelected2, FFontColorSelected2, FColorHighlight2, FColorWindowText};
  }
  return {FColorWindow, FColorWindowText, FColorHighlight3, FFontColorHighlight3};
}

void TWordListView::RecordHotRect(int aRow, const QRect& aBounds, int aWidth) {
  const int top = TopRow();
  if (top < 0 || aRow < top) return;
  const int position = aRow - top;
  if (position >= VisibleRowCount() || position >= kHotRectCount) return;
  FHotRects[static_cast<std::size_t>(position)] = {aRow, aBounds.left(), aBounds.top(),
                                                   aBounds.left() + aWidth + 1, aBounds.bottom()};
}

void TWordListView::RefitColumns() {
  QHeaderView* head = header();
  if (head->sectionSize(0) < kMinimumWordWidth) head->resizeSection(0, kMinimumWordWidth);
  if (head->sectionSize(1) < kMinimumCountWidth) head->resizeSection(1, kMinimumCountWidth);
  const int rest = viewport()->width() - head->sectionSize(0) - head->sectionSize(1);
  head->resizeSection(2, std::max(rest, head->minimumSectionSize()));
}

void TWordListView::WordListViewColumnClick(int aColumn) {
  QItemSelectionModel* selection = selectionModel();
  std::vector<std::u16string> selected;
  for (int32_t row : SelectedRows(*selection))
    selected.push_back(FModel.UnknownWords()[row]->Text());
  const int focused = FocusedRow();
  const std::u16string focusedText = focused >= 0 && focused < FModel.UnknownWords().Count()
                                         ? FModel.UnknownWords()[focused]->Text()
                                         : std::u16string();
  TSortColumn column = FModel.SortCol();
  bool descending = FModel.SortDesc();
  if (aColumn == 0 || aColumn == 1) {
    const TSortColumn clicked =
        aColumn == 0 ? TSpellerConfirmModel::LsWord : TSpellerConfirmModel::LsCount;
    descending = column == clicked ? !descending : false;
    column = clicked;
  }
  FModel.SetSort(column, descending);
  {
    TSpellerConfirmModel::TListsUpdate update(FModel);
    FModel.SortUnknownWords();
  }
  selection->clearSelection();
  std::vector<int32_t> rows;
  for (const std::u16string& text : selected) {
    const int32_t row = FModel.UnknownWords().IndexOfText(text);
    if (row >= 0) rows.push_back(row);
  }
  vettra::SelectRows(*selection, rows);
  if (focused >= 0) {
    const int32_t row = FModel.UnknownWords().IndexOfText(focusedText);
    if (row >= 0) {
      const QModelIndex index = FItemModel->index(row, 0);
      selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      scrollTo(index);
    }
  }
  viewport()->update();
}

int TWordListView::WordListViewDataFind(std::u16string_view aText) const {
  const TUnknownWordSortedList& words = FModel.UnknownWords();
  const bool byCount = FModel.SortCol() == TSpellerConfirmModel::LsCount;
  std::u16string key;
  for (int32_t row = 0; row < words.Count(); ++row) {
    const TUnknownWord* word = words[row];
    if (byCount) {
      const std::string count = std::to_string(word->Data().size());
      key.assign(count.begin(), count.end());
    } else {
      key.assign(std::u16string_view(word->Text()).substr(0, aText.size()));
    }
    if (platform::EqualsIgnoringAsciiCase(key, aText)) return row;
  }
  return -1;
}

void TWordListView::keyboardSearch(const QString& aSearch) {
  // Keys typed in quick succession make one search text, as Qt's own search does.
  if (aSearch.isEmpty() || !FTypedTimer.isValid() ||
      FTypedTimer.elapsed() > QApplication::keyboardInputInterval()) {
    FTyped = aSearch;
  } else {
    FTyped += aSearch;
  }
  FTypedTimer.start();
  if (FTyped.isEmpty()) return;
  const int row = WordListViewDataFind(ToU16(FTyped));
  if (row < 0) return;
  const QModelIndex index = FItemModel->index(row, 0);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

// --- tip --------------------------------------------------------------------------------------

const TWordListView::THotRect* TWordListView::HotRectAt(const QPoint& aPosition) const {
  const int n = std::min(VisibleRowCount(), kHotRectCount);
  for (int i = 0; i < n; ++i) {
    const THotRect& hot = FHotRects[static_cast<std::size_t>(i)];
    if (aPosition.x() >= hot.Left && aPosition.x() <= hot.Right && aPosition.y() >= hot.Top &&
        aPosition.y() <= hot.Bottom) {
      return &hot;
    }
  }
  return nullptr;
}

void TWordListView::WordListViewMouseMove(const QPoint& aPosition) {
  if (aPosition == FLastMousePosition) return;
  FLastMousePosition = aPosition;
  FTipStatus = HotRectAt(aPosition) != nullptr ? tsOverWord : tsNone;
}

QString TWordListView::WordListViewInfoTip(int aRow) {
  if (FTipStatus <= tsNone) return {};
  const uint32_t now = FClock ? FClock() : platform::TickCount();
  const std::u16string caption = ToU16(FItemModel->WordListViewData(aRow).Caption);
  if (FTipStatus == tsOverWord || caption != FTipCaption) {
    if (FTipStatus != tsOverWord) {
      FTipStatus = tsNone;
      return {};
    }
    FTipCaption = caption;
    FTipStatus = tsBuilding;
    FTipTimer = now;
    FTipContent.clear();
    // Asked for at once, and answered on the window's thread when they are there.
    if (!FSuggestions) {
      std::unique_ptr<IVtSuggester> suggester;
      if (FSuggesterSource) {
        suggester = FSuggesterSource();
      } else if (FModel.Speller()) {
        suggester = FModel.Speller()->CreateSuggester();
      }
      FSuggestions = std::make_unique<TSuggestionWorker>(
          std::move(suggester), this,
          [this](uint64_t aTicket, std::u16string aWord, TStringArray aSuggestions,
                 int32_t aCount) { SuggestionsArrived(aTicket, aWord, aSuggestions, aCount); });
    }
    FTipTicket = FSuggestions->Request(FTipCaption);
  }
  if (FTipStatus == tsShown && Reached(now, FTipTimer)) {
    FTipContent.clear();
    FTipStatus = tsNone;
  }
  return ToQString(FTipContent);
}

void TWordListView::SuggestionsArrived(uint64_t aTicket, const std::u16string& aWord,
                                       const TStringArray& aSuggestions, int32_t aCount) {
  // An answer that was overtaken, or whose word the pointer has left, is not shown.
  if (aTicket != FTipTicket || FTipStatus != tsBuilding || aWord != FTipCaption) return;
  FTipContent = TipContentFor(aWord, aSuggestions, aCount);
  FTipStatus = tsShown;
  FTipTimer = (FClock ? FClock() : platform::TickCount()) + kTipLifetime;
  ShowTip();
}

void TWordListView::ShowTip() {
  const THotRect* hot = HotRectAt(FLastMousePosition);
  QRect area = hot != nullptr ? QRect(QPoint(hot->Left, hot->Top), QPoint(hot->Right, hot->Bottom))
                              : QRect();
  QString text = ToQString(FTipContent);
  text.replace("\r\n", "\n");
  // Plain text keeps one suggestion a line; a text that looks like markup is escaped.
  if (Qt::mightBeRichText(text)) text = Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
  QToolTip::showText(viewport()->mapToGlobal(FLastMousePosition), text, viewport(), area);
}

void TWordListView::mouseMoveEvent(QMouseEvent* aEvent) {
  WordListViewMouseMove(aEvent->position().toPoint());
  QTreeView::mouseMoveEvent(aEvent);
}

void TWordListView::mouseDoubleClickEvent(QMouseEvent* aEvent) {
  QTreeView::mouseDoubleClickEvent(aEvent);
  if (aEvent->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

bool TWordListView::viewportEvent(QEvent* aEvent) {
  if (aEvent->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(aEvent);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? WordListViewInfoTip(index.row()) : QString();
    if (text.isEmpty()) {
      if (FTipStatus != tsBuilding) QToolTip::hideText();
    } else {
      ShowTip();
    }
    return true;
  }
  return QTreeView::viewportEvent(aEvent);
}

void TWordListView::focusInEvent(QFocusEvent* aEvent) {
  QTreeView::focusInEvent(aEvent);
  viewport()->update();  // selected rows take the colours of a focused list
  if (OnEnter && aEvent->reason() != Qt::PopupFocusReason) OnEnter();
}

void TWordListView::focusOutEvent(QFocusEvent* aEvent) {
  QTreeView::focusOutEvent(aEvent);
  viewport()->update();
  // A popup menu over the list leaves it the focused control.
  if (OnExit && aEvent->reason() != Qt::PopupFocusReason) OnExit();
}

// --- drawing ----------------------------------------------------------------------------------

TWordListDelegate::TWordListDelegate(TWordListView& aView)
    : QStyledItemDelegate(&aView), FView(aView) {}

void TWordListDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
                              const QModelIndex& aIndex) const {
  const bool selected = (aOption.state & QStyle::State_Selected) != 0;
  aPainter->save();
  aPainter->setFont(aOption.font);
  switch (aIndex.column()) {
    case 0:
      PaintWord(*aPainter, aOption.rect, aIndex.row(), selected);
      break;
    case 1:
      PaintCount(*aPainter, aOption.rect, aIndex.row(), selected);
      break;
    default:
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
  if (aSelected || aRow == FView.FocusedRow()) {
    const TWordListView::TItemColors colors = FView.GetItemColors(aRow, aSelected);
    background = colors.Background;
    text = colors.Text;
  }
  aPainter.fillRect(aCell, background);
  aPainter.setPen(text);
  const QRect inner = aCell.adjusted(4, 0, -2, 0);
  const QString caption = FView.ItemModel()->WordListViewData(aRow).Caption;
  aPainter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    aPainter.fontMetrics().elidedText(caption, Qt::ElideRight, inner.width()));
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
    caption = QString("%1 of %2").arg(FView.InstancePosition()).arg(row.Count);
    aPainter.fillRect(cell, background);
    cell.setRight(cell.right() - 6);
    if (aPainter.fontMetrics().horizontalAdvance(caption) > cell.width()) {
      QFont smaller = aPainter.font();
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
  if (unknown == nullptr || unknown->Data().empty()) return;

  const std::vector<const TSegmentData*>& instances = unknown->Data();
  std::size_t instance = 0;
  if (aRow == FView.FocusedRow()) {
    const int32_t position = FView.InstancePosition();
    if (position >= 1 && static_cast<std::size_t>(position) <= instances.size()) {
      instance = static_cast<std::size_t>(position - 1);
    }
  }
  if (instances[instance] == nullptr) return;
  const QFontMetrics metrics = aPainter.fontMetrics();
  auto width = [&metrics](std::u16string_view aText) {
    return metrics.horizontalAdvance(ToQString(aText));
  };
  const TSample sample = BuildSample(OnOneLine(ShownSegmentText(instances[instance]->Target())),
                                     unknown->Text(), cell.width(), width);

  aPainter.setClipRect(cell);
  aPainter.setPen(colors.Text);
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  if (sample.Length == 0) {
    aPainter.drawText(cell, flags,
                      metrics.elidedText(ToQString(sample.Text), Qt::ElideRight, cell.width()));
    return;
  }
  const std::u16string_view text = sample.Text;
  const std::size_t start = static_cast<std::size_t>(sample.Position - 1);
  const std::size_t length = static_cast<std::size_t>(sample.Length);
  QRect bounds = cell;
  const QString before = ToQString(text.substr(0, start));
  aPainter.drawText(bounds, flags, before);
  bounds.setLeft(bounds.left() + metrics.horizontalAdvance(before));

  const QString word = ToQString(text.substr(start, length));
  const int wordWidth = metrics.horizontalAdvance(word);
  aPainter.fillRect(QRect(bounds.left(), bounds.top(), wordWidth, bounds.height()),
                    colors.WordBackground);
  QFont underlined = aPainter.font();
  underlined.setUnderline(true);
  aPainter.setFont(underlined);
  aPainter.setPen(colors.WordText);
  aPainter.drawText(bounds, flags, word);
  FView.RecordHotRect(aRow, bounds, wordWidth);
  bounds.setLeft(bounds.left() + wordWidth);

  QFont plain = aPainter.font();
  plain.setUnderline(false);
  aPainter.setFont(plain);
  aPainter.setPen(colors.Text);
  aPainter.drawText(bounds, flags, ToQString(text.substr(start + length)));
}

}  // namespace vettra
