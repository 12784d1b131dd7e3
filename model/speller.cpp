#include "model/speller.h"

namespace vettra {

IVtSpeller::~IVtSpeller() = default;

IVtSuggester::~IVtSuggester() = default;

std::u16string IVtSpeller::DictionaryProblem() {
  return {};
}

std::unique_ptr<IVtSuggester> IVtSpeller::CreateSuggester() {
  return nullptr;
}

void IVtSpeller::CheckAll(const std::vector<std::unique_ptr<TSegmentData>>& aSegments,
                          TVtSpellerOptions aOptions, const TSegmentReportProc& aProc) {
  for (const auto& segment : aSegments) {
    int32_t totalWords = 0;
    Check(*segment, aOptions, totalWords,
          [&](const std::u16string& aWord) { aProc(*segment, aWord); });
  }
}

}  // namespace vettra
