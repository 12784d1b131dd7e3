#include "plugin/batch_review.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace vettra {

bool BatchReviewRequested() {
  const char* value = std::getenv(kReviewModeVariable);
  return value && std::strcmp(value, kReviewModeBatch) == 0;
}

int32_t RunBatchReview(bool aFalseAlarms, TVtSpellerOptions aOptions,
                       const TSegmentStore& aSegments, TUnknownWordList& aConfirmed,
                       TUnknownWordList& aDiscarded, IVtSpeller* aSpeller,
                       const std::function<void(const std::exception&)>& aReloadFailed) {
  if (!aSpeller || !aSpeller->Enabled()) return 2;
  try {
    aSpeller->ReloadSpecialWords();
  } catch (const std::exception& error) {
    if (!aReloadFailed) throw;
    aReloadFailed(error);
  }

  TUnknownWordList pending;
  aSpeller->CheckAll(aSegments, aOptions,
                     [&pending](const TSegmentData& aSegment, const std::u16string& aWord) {
                       pending.Add(aWord, &aSegment);
                     });

  std::unordered_set<std::u16string> falseAlarms;
  if (aFalseAlarms) {
    for (int32_t i = 0; i < aDiscarded.Count(); ++i)
      falseAlarms.insert(aDiscarded.GetUnknownWord(i)->Text());
  }

  aConfirmed.Clear();
  aDiscarded.Clear();
  for (int32_t i = pending.Count() - 1; i >= 0; --i) {
    std::unique_ptr<TUnknownWord> word = pending.Extract(i);
    TUnknownWordList& target = falseAlarms.count(word->Text()) ? aDiscarded : aConfirmed;
    // Keys of one list are unique, so the receiving list always takes the word.
    (void)target.Add(std::move(word));
  }
  return 1;
}

}  // namespace vettra
