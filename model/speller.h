#pragma once

// The interface through which the review drives the checker. Holders share the checker through
// std::shared_ptr<IVtSpeller>; it is freed when the last holder lets go.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/segment_data.h"
#include "model/speller_options.h"

namespace vettra {

using TStringArray = std::vector<std::u16string>;

// Suggestions from a dictionary handle of its own, so that they can be asked for on another
// thread while the checker goes on with its work. Used by one thread at a time.
class IVtSuggester {
 public:
  virtual ~IVtSuggester();
  // Replaces aSuggestions; returns their number.
  virtual int32_t GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) = 0;
};

// A check whose segments arrive one by one while the earlier ones are being checked, as an
// unattended run gets them from its host. The segments must stay where they are until the run
// ends. Destroying a run before Finish stops its work; nothing is reported.
class IVtCheckRun {
 public:
  using TSegmentReportProc = std::function<void(const TSegmentData&, const std::u16string&)>;
  virtual ~IVtCheckRun();
  // The next segment, in order.
  virtual void Add(const TSegmentData& aSegment) = 0;
  // No more segments: aProc gets every segment's unknown words, in segment order, as CheckAll
  // gives them. An error of the checking reaches the caller here.
  virtual void Finish(const TSegmentReportProc& aProc) = 0;
};

class IVtSpeller {
 public:
  virtual ~IVtSpeller();

  // The checker is ready to check.
  virtual bool Enabled() = 0;
  // Calls aProc once per unknown word reported for the segment and puts the number of words
  // examined into aTotalWords. Returns the number of unknown words found (> 0: errors).
  virtual int32_t Check(const TSegmentData& aSegment, TVtSpellerOptions aOptions,
                        int32_t& aTotalWords,
                        const std::function<void(const std::u16string&)>& aProc) = 0;
  // Check for every segment in order: aProc gets each segment's unknown words, in the order
  // segment-by-segment checks would give them. A checker may do parts of the work side by side.
  // The same as a check run over all the segments.
  using TSegmentReportProc = IVtCheckRun::TSegmentReportProc;
  void CheckAll(const std::vector<std::unique_ptr<TSegmentData>>& aSegments,
                TVtSpellerOptions aOptions, const TSegmentReportProc& aProc);
  // A check run with aOptions. The checker may check segments side by side while more arrive;
  // by default each is checked with Check at Finish. Nothing else may use the checker until the
  // run ends.
  virtual std::unique_ptr<IVtCheckRun> StartCheck(TVtSpellerOptions aOptions);
  // Replaces aSuggestions; returns their number.
  virtual int32_t GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) = 0;
  virtual void ReloadSpecialWords() = 0;
  // A check follows soon: the checker may start loading its dictionary on a thread of its own.
  virtual void LoadAhead() {}
  // The dictionary that LoadAhead started is still loading: a check started now would wait.
  virtual bool LoadingAhead() { return false; }
  // A suggester for another thread; null when the checker can offer none there.
  virtual std::unique_ptr<IVtSuggester> CreateSuggester();
  // Why the checker's dictionary cannot answer (it then knows no word at all); empty when it
  // can. An unattended run must not report every word in its place.
  virtual std::u16string DictionaryProblem();
};

}  // namespace vettra
