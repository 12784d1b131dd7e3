/*
 * Shows the unknown words as a sortable table, with search by typing and a tip of suggestions over
 * a word. Sorting changes the row numbers, so selection and focus are carried across it by the
 * words' texts. The tip is a small state machine: a mouse move over a recorded word rectangle arms
 * it, Qt's tooltip event sends the word to a worker, and the answer, if still wanted, fills and
 * opens the tip. The state, caption and ticket are shared by these steps and decide whether a late
 * answer still counts.
 */
#include "review/word_list_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "engine/scripts.h"
#include "gui/qt_text.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "review/suggestion_worker.h"
#include "review/word_list_delegate.h"
#include "review/word_list_sample_text.h"

namespace vettra {
namespace {

constexpr int kMinimumWordWidth = 60;
// Also the header's smallest size for every section, so the sample column cannot get narrower
// either.
constexpr int kMinimumCountWidth = 40;
const QColor kPureRed(255, 0, 0);

// A typed letter finds a word's letter when they are the same, the same ASCII letter in another
// case, or look the same (a Latin letter in a Cyrillic word is found by its Cyrillic twin).
bool SameTypedLetter(char16_t aTyped, char16_t aWord) {
  if (aTyped == aWord) return true;
  auto lower = [](char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  };
  if (aTyped < 128 && aWord < 128 && lower(aTyped) == lower(aWord)) return true;
  return CyrillicLookalike(aTyped) == CyrillicLookalike(aWord);
}

// Whether tick count aNow has reached aTime.
bool Reached(uint32_t aNow, uint32_t aTime) {
  // The signed difference keeps this right when the 32-bit count wraps: with aTime 0xFFFFFFF0 and
  // aNow 5 the difference is 21, so the time is reached. The two must lie less than 2^31 ticks
  // apart.
  return static_cast<int32_t>(aNow - aTime) >= 0;
}

}  // namespace

TWordListView::TWordListView(TSpellerConfirmModel& aModel, QWidget* aParent)
    : QTreeView(aParent), FModel(aModel), FItemModel(new TWordListItemModel(aModel, this)) {
  // The header has no sections until the model is set, so this precedes the column widths below.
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
  head->resizeSection(wcWord, FSavedWidths[wcWord]);
  head->resizeSection(wcInstances, FSavedWidths[wcInstances]);
  connect(head, &QHeaderView::sectionClicked, this,
          [this](int aColumn) { WordListViewColumnClick(aColumn); });
  connect(head, &QHeaderView::sectionResized, this, [this](int aSection, int, int aSize) {
    // The sample column takes whatever width is left, so its size is not remembered.
    if (aSection != wcWord && aSection != wcInstances) return;
    FSavedWidths[aSection] = aSize;
    FDoListResize = true;
  });
  connect(head, &QHeaderView::sectionHandleDoubleClicked, this, [this] { FDoListResize = true; });
  // A reset gives the header new sections of the default size; the widths stay the user's.
  connect(FItemModel, &QAbstractItemModel::modelReset, this, [this] {
    header()->resizeSection(wcWord, FSavedWidths[wcWord]);
    header()->resizeSection(wcInstances, FSavedWidths[wcInstances]);
  });

  SetColors();
  if (QScreen* screen = QGuiApplication::primaryScreen()) FBitsPerPixel = screen->depth();
}

TWordListView::~TWordListView() {
  // The worker's thread ends before the view that receives its answers.
  FSuggestions.reset();
}

// The current row, which need not be selected; -1 when there is none.
int TWordListView::FocusedRow() const {
  const QModelIndex current = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() : -1;
}

// The row under the viewport's top left corner, even if it is partly scrolled out; -1 for an empty
// list.
int TWordListView::TopRow() const {
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : -1;
}

int TWordListView::VisibleRowCount() const {
  const int top = TopRow();
  if (top < 0) return 0;
  const int height = rowHeight(FItemModel->index(top, 0));
  // One row's height stands for all, which holds because the constructor asks for uniform heights.
  // A partial row at the bottom is not counted: 205 pixels with rows of 20 give 10.
  return height > 0 ? viewport()->height() / height : 0;
}

void TWordListView::SetColors() {
  // The system colours of the list are the palette's: window Base, window text Text,
  // highlight Highlight, button face Button, info background ToolTipBase, the gradient of
  // inactive captions AlternateBase and inactive captions Midlight.
  const QPalette& p = palette();
  // The colours are copies, so a changed palette shows only after this runs again. Some later
  // lines reuse colours set above them, so the order matters.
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
  // With the focus in the list, the current row is coloured as selected even when it is not, so
  // that the keyboard position stays visible. Without the focus only selected rows stand out, in
  // the quieter second set.
  if (aSelected || (focused && aRow == FocusedRow())) {
    if (focused) return {FColorSelected, FFontColorSelected, FColorHighlight, FFontColorHighlight};
    return {FColorSelected2, FFontColorSelected2, FColorHighlight2, FColorWindowText};
  }
  return {FColorWindow, FColorWindowText, FColorHighlight3, FFontColorHighlight3};
}

void TWordListView::RecordHotRect(int aRow, const QRect& aBounds, int aWidth) {
  const int top = TopRow();
  if (top < 0 || aRow < top) return;
  // Slots are numbered from the top visible row: with row 40 on top, row 43 goes to slot 3. The
  // absolute row is stored beside the rectangle. Rows outside the visible part or beyond the array
  // are dropped.
  const int position = aRow - top;
  if (position >= VisibleRowCount() || position >= kHotRectCount) return;
  FHotRects[static_cast<std::size_t>(position)] = {aRow, aBounds.left(), aBounds.top(),
                                                   aBounds.left() + aWidth + 1, aBounds.bottom()};
}

void TWordListView::RefitColumns() {
  QHeaderView* head = header();
  if (head->sectionSize(wcWord) < kMinimumWordWidth) head->resizeSection(wcWord, kMinimumWordWidth);
  if (head->sectionSize(wcInstances) < kMinimumCountWidth)
    head->resizeSection(wcInstances, kMinimumCountWidth);
  // The first two columns are brought up to their minimums before the rest is computed. In a
  // viewport of 500 with widths 45 and 80, the word column grows to 60 and the sample gets 360.
  const int rest = viewport()->width() - head->sectionSize(wcWord) - head->sectionSize(wcInstances);
  head->resizeSection(wcSample, std::max(rest, head->minimumSectionSize()));
}

// Remembers the selected and focused words by text, sorts, then looks up their new rows. A text
// that is no longer found simply drops out of the selection.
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
  if (aColumn == wcWord || aColumn == wcInstances) {
    const TSortColumn clicked =
        aColumn == wcWord ? TSpellerConfirmModel::LsWord : TSpellerConfirmModel::LsCount;
    // A second click on the sorted column reverses it; another column starts ascending. A click on
    // the sample column keeps column and direction and just sorts again.
    descending = column == clicked ? !descending : false;
    column = clicked;
  }
  FModel.SetSort(column, descending);
  {
    // The update object lives in this block alone, so it has ended before rows are looked up and
    // selected again.
    TSpellerConfirmModel::TListsUpdate update(FModel);
    FModel.SortUnknownWords();
  }
  // SelectRows only adds, so rows selected at their old positions must be cleared first.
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
      // NoUpdate moves the focus without touching the selection just restored.
      selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      scrollTo(index);
    }
  }
  viewport()->update();
}

// Returns the first match from the top, wherever the focus is, or -1. The list's sort column
// decides what is searched: the counts when sorted by count, otherwise the beginnings of the
// words.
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
    // The equal length rejects words shorter than the typed text and keeps the comparison inside
    // key. It also makes a count match only as a whole: "1" finds a word with 1 instance but not
    // one with 12, while "ab" finds "Abc".
    if (key.size() == aText.size() &&
        std::equal(aText.begin(), aText.end(), key.begin(), SameTypedLetter))
      return row;
  }
  return -1;
}

void TWordListView::keyboardSearch(const QString& aSearch) {
  // Keys typed in quick succession make one search text, as Qt's own search does.
  if (aSearch.isEmpty() || !FTypedTimer.isValid() ||
      FTypedTimer.elapsed() > QApplication::keyboardInputInterval()) {
    // The first key, or one after a pause longer than Qt's keyboard interval, starts a new search.
    FTyped = aSearch;
  } else {
    FTyped += aSearch;
  }
  FTypedTimer.start();
  if (FTyped.isEmpty()) return;
  const int row = WordListViewDataFind(ToU16(FTyped));
  // Without a match the selection stays, and so does the typed text: further quick keys extend it,
  // and a pause is needed to start afresh.
  if (row < 0) return;
  const QModelIndex index = FItemModel->index(row, 0);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

// --- tip --------------------------------------------------------------------------------------

const TWordListView::THotRect* TWordListView::HotRectAt(const QPoint& aPosition) const {
  // Slots past the visible rows may hold rectangles from a taller view, so they are not searched.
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
  // A repeated event at the same point must not count as a move: it would put a tip that is being
  // built or shown back to tsOverWord, and the word would be requested again.
  if (aPosition == FLastMousePosition) return;
  FLastMousePosition = aPosition;
  // A real move leaves tsBuilding, even within the same word, so an answer still on its way is
  // then ignored.
  FTipStatus = HotRectAt(aPosition) != nullptr ? tsOverWord : tsNone;
}

// Gives the tip's text for the row, empty while there is nothing to show. Over a word the first
// call only starts the request and returns empty text; the answer opens the tip later through
// SuggestionsArrived.
QString TWordListView::WordListViewInfoTip(int aRow) {
  if (FTipStatus <= tsNone) return {};
  const uint32_t now = FClock ? FClock() : platform::TickCount();
  const std::u16string caption = ToU16(FItemModel->WordListViewData(aRow).Caption);
  if (FTipStatus == tsOverWord || caption != FTipCaption) {
    // The row now shows another word than the tip was made for, without a mouse move, for example
    // after a sort. The tip is dropped until the pointer moves over a word again.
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
      // The worker is made for the first tip and kept for later ones. FSuggesterSource takes
      // precedence over the speller; with neither, the worker is given a null suggester.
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
  // While a tip is building, FTipTimer holds the time of the request; once it is shown, the time
  // it expires. Hence the check of the state before the time.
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
  // With a rectangle, Qt hides the tip when the pointer leaves the word; an empty one sets no such
  // limit.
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
  // Qt's own handling comes first. The callback answers the left button only, and is called for a
  // double click below the last row as well.
  if (aEvent->button() == Qt::LeftButton && OnDblClick) OnDblClick();
}

bool TWordListView::viewportEvent(QEvent* aEvent) {
  if (aEvent->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(aEvent);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? WordListViewInfoTip(index.row()) : QString();
    if (text.isEmpty()) {
      // While an answer is awaited the empty text is expected, and SuggestionsArrived will open
      // the tip itself, so nothing is hidden here.
      if (FTipStatus != tsBuilding) QToolTip::hideText();
    } else {
      ShowTip();
    }
    // The event ends here, so Qt does not go on to ask the model for a tooltip of its own.
    return true;
  }
  return QTreeView::viewportEvent(aEvent);
}

void TWordListView::focusInEvent(QFocusEvent* aEvent) {
  QTreeView::focusInEvent(aEvent);
  viewport()->update();  // selected rows take the colours of a focused list
  // The focus coming back from a popup menu is no new entry, just as the menu's opening was no
  // exit.
  if (OnEnter && aEvent->reason() != Qt::PopupFocusReason) OnEnter();
}

void TWordListView::focusOutEvent(QFocusEvent* aEvent) {
  QTreeView::focusOutEvent(aEvent);
  viewport()->update();
  // A popup menu over the list leaves it the focused control.
  if (OnExit && aEvent->reason() != Qt::PopupFocusReason) OnExit();
}

}  // namespace vettra
