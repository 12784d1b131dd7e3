/*
 * Gives a checker that implements only the single-segment Check a working batch mode. CheckAll
 * opens a run through StartCheck, feeds it the segments and finishes it; the default run keeps
 * their addresses and calls Check for each one at Finish. An override of StartCheck therefore
 * changes CheckAll as well.
 */
#include "model/speller.h"

namespace vettra {

IVtSpeller::~IVtSpeller() = default;

IVtCheckRun::~IVtCheckRun() = default;

IVtSuggester::~IVtSuggester() = default;

std::u16string IVtSpeller::DictionaryProblem() {
  return {};
}

std::unique_ptr<IVtSuggester> IVtSpeller::CreateSuggester() {
  return nullptr;
}

void IVtSpeller::CheckAll(const std::vector<std::unique_ptr<TSegmentData>>& aSegments,
                          TVtSpellerOptions aOptions, const TSegmentReportProc& aProc) {
  const std::unique_ptr<IVtCheckRun> run = StartCheck(aOptions);
  // No pointer in aSegments may be null, as each is dereferenced.
  for (const auto& segment : aSegments) run->Add(*segment);
  run->Finish(aProc);
}

namespace {

// Checks each segment at Finish, on the calling thread.
class TCheckEachAtFinish : public IVtCheckRun {
 public:
  TCheckEachAtFinish(IVtSpeller& aSpeller, TVtSpellerOptions aOptions)
      : FSpeller(aSpeller), FOptions(aOptions) {}
  void Add(const TSegmentData& aSegment) override { FSegments.push_back(&aSegment); }
  void Finish(const TSegmentReportProc& aProc) override {
    for (const TSegmentData* segment : FSegments) {
      // Check needs somewhere to put its word total; the run drops it, along with the returned
      // count.
      int32_t totalWords = 0;
      FSpeller.Check(*segment, FOptions, totalWords,
                     [&](const std::u16string& aWord) { aProc(*segment, aWord); });
    }
  }

 private:
  IVtSpeller& FSpeller;
  const TVtSpellerOptions FOptions;
  std::vector<const TSegmentData*> FSegments;
};

}  // namespace

std::unique_ptr<IVtCheckRun> IVtSpeller::StartCheck(TVtSpellerOptions aOptions) {
  return std::make_unique<TCheckEachAtFinish>(*this, aOptions);
}

}  // namespace vettra
