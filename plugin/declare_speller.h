#pragma once

// The library's one declaration and its one QA function, "Bulgarian": it restores the user's
// settings and word list, collects the host's segments while the progress window counts them,
// hands them to the review, returns one result per instance of every confirmed word and saves
// the settings for the next run.

#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/segment_places.h"
#include "model/speller.h"
#include "model/unknown_word_list.h"
#include "plugin/batch_review.h"
#include "plugin/declare_info.h"
#include "plugin/host_outcome.h"
#include "plugin/host_records.h"
#include "review/review_model.h"
#include "review/window_layout.h"

namespace vettra {

class TNxAddendumFilesList;

// The windows of a run: the progress window while segments arrive and the review window. Behind
// an interface so that the run protocol can also be driven without windows.
class IQaRunWindows {
 public:
  using TOptions = TSpellerConfirmModel::TOptions;

  virtual ~IQaRunWindows() = default;

  // The hidden progress window of the run; it becomes the global one.
  virtual void CreateProgressWindow() = 0;
  // Frees the progress window if it still exists.
  virtual void FreeProgressWindow() = 0;
  // The user pressed Cancel in the progress window.
  virtual bool UserCancelled() = 0;
  // One more stored segment.
  virtual void AddSegment() = 0;
  // Checks the segments and shows the review window with aLayout; the modal result, 1 for OK.
  // After OK in Real Misspellings mode aUnreviewed holds the unknown words left unreported.
  // Once the window was shown, aClosedLayout holds the layout it closed with.
  virtual int32_t Execute(TOptions& aOptions, const TSegmentDataList& aSegments,
                          TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                          std::shared_ptr<IVtSpeller> aSpeller, int32_t& aUnreviewed,
                          const TWindowLayout& aLayout,
                          std::optional<TWindowLayout>& aClosedLayout) = 0;
};

// The real windows, with the application object the plug-in creates when the host has none.
std::unique_ptr<IQaRunWindows> CreateQtRunWindows();

class TDeclareSpeller : public TDeclareInfo {
 public:
  using TOptions = TSpellerConfirmModel::TOptions;
  using TWorkingMode = TSpellerConfirmModel::TWorkingMode;

  // What the declaration creates for its runs; empty members take the real parts.
  struct THooks {
    // Called at every run that shows windows, freed at its ProcessEnd; when it fails, the run
    // goes unattended.
    std::function<std::unique_ptr<IQaRunWindows>()> CreateWindows;
    // Called at every ProcessBegin; the addendum list may be null when it could not be created.
    std::function<std::shared_ptr<IVtSpeller>(TNxAddendumFilesList*)> CreateSpeller;
  };

  TDeclareSpeller();
  explicit TDeclareSpeller(THooks aHooks);
  ~TDeclareSpeller() override;

  // The five callbacks of "Bulgarian". None lets an exception through.
  void ProcessBegin(void* aParams);
  void ProcessEnd();
  void* ProcessSegment(const TQASegmentInfo& aSegInfo);
  void* GetFirstResult();
  void* GetNextResult();

  const TOptions& Options() const { return F1Options; }
  // The review window's layout as last restored or closed.
  const TWindowLayout& Layout() const { return F1Layout; }
  TNxAddendumFilesList* Addendums() const { return FAddendums.get(); }
  // Null once ProcessEnd has released them.
  const TSegmentDataList* Data() const { return F1Data.get(); }
  const TUnknownWordList* Confirmed() const { return F1Confirmed.get(); }
  const TUnknownWordList* Discarded() const { return F1Discarded.get(); }
  int32_t ModalResult() const { return F1ModalResult; }
  const std::shared_ptr<IVtSpeller>& Speller() const { return F1Speller; }
  // The run that began last reviews without windows.
  bool BatchRun() const { return FBatchRun; }

 private:
  // The persistent list of the working mode: confirmed in wmAccept (any non-zero mode), else
  // discarded.
  TUnknownWordList* PersistentList() const;
  void CreateAddendums();
  void LoadSettings(bool aCreateFolder);
  void SaveAddendums();
  void SaveSettings();
  // After a review that was not closed with OK: its layout, and nothing else.
  void SaveLayout();
  void ReleaseRun();

  std::unique_ptr<TSegmentDataList> F1Data;
  // A finished run's segments, freed on a thread of their own while the host goes on: a large
  // run's hundreds of thousands of blocks take a noticeable time to free.
  std::future<void> FFreeing;
  TSegmentPlaces F1Places;  // the segments' places, as the host told them
  std::unique_ptr<TUnknownWordList> F1Confirmed;
  std::unique_ptr<TUnknownWordList> F1Discarded;
  TOptions F1Options;
  TWindowLayout F1Layout;
  // This run's review window closed, so its layout is kept whatever the result.
  bool FLayoutClosed = false;
  int32_t F1ModalResult = 0;
  std::shared_ptr<IVtSpeller> F1Speller;
  int32_t F1ListCurr = 0;
  int32_t F1ObjCurr = 0;
  TQAPluginResult F1Result{};
  TQAPluginResultOptions F1ResultOpt{};

  THooks FHooks;
  std::unique_ptr<TNxAddendumFilesList> FAddendums;  // F1Options.Addendums points here
  std::u16string FAddendumsBaseName;
  std::unique_ptr<IQaRunWindows> FWindows;
  bool FBatchRun = false;
  bool FUserState = true;  // the user's saved state and addendums take part in this run
  // An unattended run's errors reach the host, which has no other way to learn of them.
  std::optional<TRelayErrorsToHost> FErrorRelay;
  // The access-key markers the host names for this run's segments, and the segments seen.
  std::vector<TMarkerRun> FMarkerRuns;
  size_t FMarkerRun = 0;
  size_t FSegmentsSeen = 0;
  // The addendum list of this run was not read whole, so writing it would drop addendums.
  bool FAddendumsUnsafe = false;
  // GetFirstResult of this run ended with OK: the result walk may read F1Confirmed.
  bool FResultsReady = false;
  // An unattended run checks its segments while they arrive, from the first one on; an error
  // in starting the check waits for GetFirstResult, which reports it as the check's own.
  std::unique_ptr<TBatchCheck> FBatchCheck;
  std::exception_ptr FBatchCheckFailure;
  bool FBatchCheckStarted = false;
  void StartBatchCheck();
  void AddToBatchCheck(const TSegmentData& aSegment);
  void StopBatchCheck();
};

}  // namespace vettra
