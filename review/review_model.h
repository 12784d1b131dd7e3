#pragma once

// The review of one check run, without any window: the options, the check run over all
// segments, the two lists the user sorts the unknown words into, the working modes and the
// collection of the decisions into the caller's lists. The review window drives it and mirrors
// it through IReviewView; the unattended review runs it alone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/segment_data.h"
#include "model/speller.h"
#include "model/speller_options.h"
#include "model/unknown_word_list.h"
#include "review/review_lists.h"
#include "review/review_progress.h"

namespace vettra {

class TNxAddendumFilesList;

// The caller's segments, in host order; owned by the caller.
using TSegmentDataList = std::vector<std::unique_ptr<TSegmentData>>;

// What the window does when the model changes. Every notification has an empty default, so a
// review without window needs no view at all.
class IReviewView {
 public:
  enum TListSide : uint8_t { lsLeft, lsRight };
  enum TListChange : uint8_t { lcInsert, lcRemove, lcReset };

  virtual ~IReviewView() = default;

  // The progress window of the first check run, while one exists.
  virtual IReviewProgress* ProgressWindow() { return nullptr; }

  // Repainting of both lists is suspended between these; the pairs nest.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  // Around every change of a list: one row inserted or removed at aIndex, or the whole content
  // replaced (aIndex -1).
  virtual void ListAboutToChange(TListSide /*aSide*/, TListChange /*aChange*/, int32_t /*aIndex*/) {
  }
  virtual void ListChanged(TListSide /*aSide*/, TListChange /*aChange*/, int32_t /*aIndex*/) {}
  // A word moved to the right-hand list: its new entry is selected, other selections stay.
  virtual void SelectExcluded(int32_t /*aIndex*/) {}

  // End of a check run: first rows selected and focused.
  virtual void SelectFirstItems() {}
  // Around the exchange of the lists on a mode change.
  virtual void ClearSelections() {}
  virtual void SelectFirstAfterSwap() {}
  virtual void RefitColumns() {}

  // The window's own progress bar, used by check runs without a progress window.
  virtual void ShowProgressBar(int32_t /*aMax*/) {}
  virtual void SetProgressPosition(int32_t /*aPosition*/) {}
  virtual void HideProgressBar() {}

  virtual void StatusLineChanged(const std::u16string& /*aText*/) {}
  // Labels, captions and visibility that depend on the working mode.
  virtual void WorkingModeChanged() {}
  // The exclusion options in force changed (the options frame shows them).
  virtual void SpellerOptionsChanged(TVtSpellerOptions /*aOptions*/) {}
};

class TSpellerConfirmModel {
 public:
  // One byte; a damaged saved state may hold other values, which count as neither mode.
  enum TWorkingMode : uint8_t { wmDiscard = 0, wmAccept = 1 };
  enum TSortColumn : uint8_t { LsNone, LsWord, LsCount, LsItem };

  struct TOptions {
    TWorkingMode WorkingMode = wmDiscard;
    TVtSpellerOptions Speller = kDefaultSpellerOptions;
    // Shared with the caller; never owned or freed by the review.
    TNxAddendumFilesList* Addendums = nullptr;
  };

  using TClock = std::function<uint32_t()>;

  // aClock gives milliseconds (the platform tick count when empty).
  explicit TSpellerConfirmModel(TClock aClock = {});
  ~TSpellerConfirmModel();
  TSpellerConfirmModel(const TSpellerConfirmModel&) = delete;
  TSpellerConfirmModel& operator=(const TSpellerConfirmModel&) = delete;

  // The view is borrowed; null detaches it.
  void SetView(IReviewView* aView);

  // The review without window, as if the user pressed OK at once: prepares, checks, and on a
  // completed check collects the results and copies the options back. 1 (OK) or 2 (cancelled,
  // or no usable speller; the caller's lists and options are then untouched).
  static int ExecuteUnattended(TOptions& aOptions, const TSegmentDataList& aSegments,
                               TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                               std::shared_ptr<IVtSpeller> aSpeller,
                               IReviewProgress* aProgress = nullptr);

  const TOptions& Options() const { return FOptions; }
  // Mode change first, then the record is stored, then the view hears of the speller options.
  void SetOptions(const TOptions& aValue);
  TWorkingMode WorkingMode() const { return FOptions.WorkingMode; }
  // A new mode relabels the window and, when the right-hand list has entries, swaps the lists.
  void SetWorkingMode(TWorkingMode aValue);
  // Change Working Mode: to False Alarms from Real Misspellings, to Real Misspellings from any
  // other value. Returns the new mode.
  TWorkingMode ToggleWorkingMode();

  void Prepare(const TOptions& aOptions, const TSegmentDataList& aSegments,
               TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
               std::shared_ptr<IVtSpeller> aSpeller);

  // One complete check run; false when it was cancelled or no speller is usable.
  bool RunSpellCheck(bool aRecheck);
  // Checks all segments into the pending words and the left-hand list.
  bool DoSpellCheck();

  // Whether the user moved a word between the lists in this review (the restore of a run and
  // a mode change are no moves).
  bool MovesMade() const { return FMovesMade; }
  // Primitive moves: left to right by left position, right to left by right position.
  void DiscardAt(int32_t aIndex);
  void AcceptAt(int32_t aIndex);
  void DiscardWord(std::u16string_view aWord);
  void AcceptWord(std::u16string_view aWord);
  // DiscardWord of every word's text in list order, as the restore of a run does; the
  // right-hand list is filled with one sort, which ends the same since a run's texts are
  // distinct.
  void DiscardWords(const TUnknownWordList& aWords);
  // Is this exact word on the right, and at which position (-1 when not).
  bool IsDiscarded(std::u16string_view aWord, int32_t& aIndex) const;
  bool IsDiscarded(std::u16string_view aWord) const;

  // A word an addendum now covers leaves the review: its row or entry goes, and the pending
  // list frees it.
  void RemoveWordAt(int32_t aIndex);
  void RemoveExcludedAt(int32_t aIndex);

  // Repainting of both lists suspended for the lifetime of the object, around a caller's
  // series of moves.
  class TListsUpdate {
   public:
    explicit TListsUpdate(TSpellerConfirmModel& aModel) : FView(aModel.View()) {
      FView.BeginUpdate();
    }
    ~TListsUpdate() { FView.EndUpdate(); }
    TListsUpdate(const TListsUpdate&) = delete;
    TListsUpdate& operator=(const TListsUpdate&) = delete;

   private:
    IReviewView& FView;
  };

  // Exchanges the lists' contents on a mode change, keeping each word's meaning.
  void SwapLists();
  // Fills the caller's lists from the decisions (after OK).
  void CollectResults();
  // Of the last CollectResults in Real Misspellings mode, the unknown words left on the left
  // (not reported); 0 in any other mode.
  int32_t UnreviewedCount() const { return FUnreviewed; }

  // The left-hand list's order.
  TSortColumn SortCol() const { return FSortCol; }
  bool SortDesc() const { return FSortDesc; }
  void SetSort(TSortColumn aColumn, bool aDescending);
  // Sorts the left-hand list by SortCol and SortDesc.
  void SortUnknownWords();

  // The status line of the last check run.
  std::u16string StatusLine() const;
  static std::u16string FormatStatusLine(uint32_t aElapsedTime, int32_t aWordCount,
                                         std::u16string_view aThousandsSeparator);

  const TUnknownWordList& Pending() const { return *FPending; }
  const TUnknownWordSortedList& UnknownWords() const { return FUnknownWords; }
  const TExcludedList& Excluded() const { return FExcluded; }
  const std::shared_ptr<IVtSpeller>& Speller() const { return FSpeller; }
  const TSegmentDataList* Segments() const { return FSegments; }
  uint32_t ElapsedTime() const { return FElapsedTime; }
  int32_t WordCount() const { return FWordCount; }

 private:
  // Of the two caller lists, the one whose words the right-hand list holds in this mode; null
  // in a mode that is neither.
  TUnknownWordList* ListOfMode() const;
  // Frees a word that neither list holds any longer.
  void FreePending(const TUnknownWord* aWord);
  // Is a word of this exact text in either list.
  bool HoldsText(std::u16string_view aText) const;
  // After a run has restored the decisions of aSource (the list of aMode): its words that the
  // run did not find are kept aside; words of the other mode kept aside that it did find are
  // now in the list that carries their meaning, and are dropped.
  void KeepUnseen(const TUnknownWordList& aSource, TWorkingMode aMode);

  IReviewView& View() const { return FView != nullptr ? *FView : FNoView; }
  void ResetList(IReviewView::TListSide aSide);

  TOptions FOptions;
  const TSegmentDataList* FSegments = nullptr;
  std::unique_ptr<TUnknownWordList> FPending;
  TUnknownWordList* FConfirmed = nullptr;
  TUnknownWordList* FDiscarded = nullptr;
  TUnknownWordSortedList FUnknownWords;
  TExcludedList FExcluded;
  std::shared_ptr<IVtSpeller> FSpeller;
  // Per mode, the words decided in it (on the right) that the last run did not find: an
  // exclusion or an addendum hid them, or they stand in files of another project. A later run
  // that finds them puts them back on the right, and OK saves them again, so that no decision
  // is lost to a re-check or to a review of other files.
  std::vector<std::u16string> FUnseen[2];
  TSortColumn FSortCol = LsNone;
  bool FSortDesc = false;
  uint32_t FElapsedTime = 0;
  int32_t FUnreviewed = 0;
  bool FMovesMade = false;
  int32_t FWordCount = 0;

  TClock FClock;
  IReviewView* FView = nullptr;
  mutable IReviewView FNoView;
};

}  // namespace vettra
