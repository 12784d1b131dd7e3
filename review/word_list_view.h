#pragma once

// The left-hand list of the review window: one row per word of the model's left-hand list, with
// the word, its instance count and a sample of its context in which the word is underlined
// (drawn by TWordListDelegate); sorted by a header click, searched by typing, and explained by a
// tip with the dictionary's suggestions while the pointer rests on an underlined word. The rows
// are the model's: the item model (word_list_item_models.h) holds none of its own and asks the
// model for every painted cell.

#include <QColor>
#include <QElapsedTimer>
#include <QTreeView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "review/review_model.h"
#include "review/word_list_item_models.h"

namespace vettra {

class TSuggestionWorker;

class TWordListView : public QTreeView {
 public:
  using TSortColumn = TSpellerConfirmModel::TSortColumn;

  // Where the underlined word of a visible row was drawn, in viewport coordinates; the right
  // and bottom edges belong to it.
  struct THotRect {
    int32_t Index = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
  };
  static constexpr int kHotRectCount = 128;
  using THotRects = std::array<THotRect, kHotRectCount>;

  struct TItemColors {
    QColor Background;
    QColor Text;
    QColor WordBackground;
    QColor WordText;
  };

  // Tip states: none, pointer over an underlined word, suggestions asked for, tip shown.
  enum TTipStatus : int32_t { tsNone = 0, tsOverWord = 1, tsBuilding = 2, tsShown = 3 };
  static constexpr uint32_t kTipLifetime = 3000;

  TWordListView(TSpellerConfirmModel& aModel, QWidget* aParent = nullptr);
  ~TWordListView() override;

  TWordListItemModel* ItemModel() const { return FItemModel; }
  TSortColumn SortCol() const { return FModel.SortCol(); }

  // The focused (current) row, or -1.
  int FocusedRow() const;
  // The top visible row, or -1 when the view shows none.
  int TopRow() const;
  // Rows that fit into the view entirely.
  int VisibleRowCount() const;

  // The instance number the instance selector shows, for the focused row's counter and sample.
  void SetInstancePosition(std::function<int32_t()> aPosition) {
    FInstancePosition = std::move(aPosition);
  }
  int32_t InstancePosition() const { return FInstancePosition ? FInstancePosition() : 1; }

  // Colours of the sorted column, of selected rows and of the underlined word, taken from the
  // palette roles that stand for the system colours named in the comments of the .cpp.
  void SetColors();
  QColor FColorSorted, FColorSelected, FFontColorSelected, FColorSelected2, FFontColorSelected2,
      FColorHighlight, FFontColorHighlight, FColorHighlight2, FColorHighlight3,
      FFontColorHighlight3, FColorWindow, FColorWindowText;
  int FBitsPerPixel = 32;
  TItemColors GetItemColors(int aRow, bool aSelected) const;

  // Records where the underlined word of a row was drawn (aBounds from the word's left edge).
  void RecordHotRect(int aRow, const QRect& aBounds, int aWidth);
  const THotRects& HotRects() const { return FHotRects; }

  // The Sample column takes the rest of the width; the other two keep their minimum widths.
  void RefitColumns();
  // A divider was dragged or double-clicked: the window's idle update refits.
  bool FDoListResize = false;

  // Header click: sort by Word or Instances (again: the other direction); selection and focus
  // follow their words.
  void WordListViewColumnClick(int aColumn);
  // Typed search: the first row whose key equals aText (ASCII letters compared without case):
  // the instance count as a whole number while sorted by count, else the word's first
  // characters. -1 when none.
  int WordListViewDataFind(std::u16string_view aText) const;
  void keyboardSearch(const QString& aSearch) override;

  // The tip.
  void WordListViewMouseMove(const QPoint& aPosition);
  // The text to show now for a row's tip; empty for none (also while suggestions are asked
  // for: the tip shows when they arrive).
  QString WordListViewInfoTip(int aRow);
  int32_t TipStatus() const { return FTipStatus; }
  const std::u16string& TipCaption() const { return FTipCaption; }
  const std::u16string& TipContent() const { return FTipContent; }
  // What the tip's suggestions come from; by default the speller's own suggester. Called on
  // the window's thread at the first suggestion request.
  void SetSuggesterSource(std::function<std::unique_ptr<IVtSuggester>()> aSource) {
    FSuggesterSource = std::move(aSource);
  }
  // Milliseconds, for the tip's lifetime; the platform tick count unless set.
  void SetClock(std::function<uint32_t()> aClock) { FClock = std::move(aClock); }

  // Focus and double clicks, for the window's commands.
  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  std::function<void()> OnDblClick;

 protected:
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  bool viewportEvent(QEvent* aEvent) override;
  void focusInEvent(QFocusEvent* aEvent) override;
  void focusOutEvent(QFocusEvent* aEvent) override;

 private:
  void SuggestionsArrived(uint64_t aTicket, const std::u16string& aWord,
                          const TStringArray& aSuggestions, int32_t aCount);
  // The recorded word under a point among the visible rows, or null.
  const THotRect* HotRectAt(const QPoint& aPosition) const;
  void ShowTip();

  TSpellerConfirmModel& FModel;
  TWordListItemModel* FItemModel;
  int FSavedWidths[2] = {100, 68};  // of wcWord and wcInstances

  THotRects FHotRects{};
  std::function<int32_t()> FInstancePosition;

  QString FTyped;
  QElapsedTimer FTypedTimer;

  int32_t FTipStatus = tsNone;
  std::u16string FTipCaption;
  std::u16string FTipContent;
  uint32_t FTipTimer = 0;
  QPoint FLastMousePosition{-1, -1};
  uint64_t FTipTicket = 0;
  std::function<std::unique_ptr<IVtSuggester>()> FSuggesterSource;
  std::unique_ptr<TSuggestionWorker> FSuggestions;
  std::function<uint32_t()> FClock;
};

}  // namespace vettra
