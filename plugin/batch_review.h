#pragma once

// The review without windows, for unattended runs: every unknown word of the check counts as a
// misspelling except the user's saved false alarms, as the review window would have it on an OK
// pressed at once in False Alarms mode. Nothing is shown and nothing is saved.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <string>

#include "model/segment_data.h"
#include "model/speller.h"
#include "model/speller_options.h"
#include "model/unknown_word_list.h"
#include "plugin/batch_environment.h"

namespace vettra {

// VETTRA_QA_REVIEW is "batch".
bool BatchReviewRequested();
// VETTRA_QA_FREE_CHECKER is "1".
bool FreeCheckerRequested();
// False when the environment leaves the user's saved state and addendums out of this run.
bool BatchUsesSavedState();
// The saved options with those the environment turns on and off for this run.
TVtSpellerOptions BatchRunOptions(TVtSpellerOptions aSaved);
// What an unattended run must not pass over in silence: a settings file that cannot be read, an
// addendum folder that does not exist. One message each.
std::vector<std::u16string> BatchSetupProblems();
// The project word lists the environment names for this run.
std::vector<std::u16string> BatchProjectWordFiles();

// From segment First (counted from 0 in the run) on, the files name this access-key marker.
struct TMarkerRun {
  size_t First = 0;
  char16_t Marker = 0;
};
// The markers a host names in VETTRA_QA_ACCELERATORS, in ascending order; malformed pairs are
// left out.
std::vector<TMarkerRun> AcceleratorMarkerRuns();

using TSegmentStore = std::vector<std::unique_ptr<TSegmentData>>;

// Checks every segment with aOptions. aDiscarded holds the saved false alarms when aFalseAlarms
// is set (the saved mode was False Alarms); they are matched by their exact display text, as the
// review window restores them. Afterwards aConfirmed holds every other unknown word with all its
// instances, aDiscarded the false alarms found again. Returns 1 (as an OK), or 2 with both lists
// untouched when there is no usable checker. A dictionary that cannot be loaded is an error, since
// the check would report every word. Errors of the checker reach the caller, except that
// with aReloadFailed a failure to load the special words and addendums goes there and the check
// goes on without them: an unattended run then reports more words, never fewer.
// RunBatchReview in steps, so that the check can start while the host still sends segments.
class TBatchCheck {
 public:
  // Loads the dictionary and the special words (errors as RunBatchReview's) and starts the
  // check; null when there is no usable checker. The checker must outlive the check.
  static std::unique_ptr<TBatchCheck> Start(
      IVtSpeller* aSpeller, TVtSpellerOptions aOptions,
      const std::function<void(const std::exception&)>& aReloadFailed);
  // The next segment; it must stay where it is until the check ends.
  void Add(const TSegmentData& aSegment) { FRun->Add(aSegment); }
  // The lists as RunBatchReview leaves them; returns 1.
  int32_t Finish(bool aFalseAlarms, TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded);

 private:
  explicit TBatchCheck(std::unique_ptr<IVtCheckRun> aRun) : FRun(std::move(aRun)) {}
  std::unique_ptr<IVtCheckRun> FRun;
};

int32_t RunBatchReview(bool aFalseAlarms, TVtSpellerOptions aOptions,
                       const TSegmentStore& aSegments, TUnknownWordList& aConfirmed,
                       TUnknownWordList& aDiscarded, IVtSpeller* aSpeller,
                       const std::function<void(const std::exception&)>& aReloadFailed = {});

}  // namespace vettra
