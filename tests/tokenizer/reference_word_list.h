#pragma once

// A straightforward tokenizer written as the rules read: AddWord recurses once per split and
// inserts every piece into the array, the passes walk every token after the word, and the
// post-passes delete in place. Slow and deep on long words; the tests compare the real
// tokenizer against it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/nxl_word.h"

namespace vettra {

class TNxLSpecialWordList;

class TReferenceWordList : public TNxLWordOwner {
 public:
  TReferenceWordList(std::u16string_view aSegment, TNxLWordListOptions aOptions,
                     const TNxLSpecialWordList* aSpecialWordList);

  const std::vector<TNxLWord>& Words() const { return FWords; }

 private:
  int32_t AddWord(TNxLWord aWord, int32_t aIndex);
  void DeleteWord(int32_t aIndex);
  void Emit(int32_t b, int32_t e, TNxLWord::TWordClass k);
  bool TrySpecialWord(int32_t end, bool mayPassEnd);
  int32_t ScanTag(int32_t p) const;
  void PostProcess();

  std::u16string_view FSegment;
  std::u16string FText;
  const TNxLSpecialWordList* FSpecial;
  std::vector<TNxLWord> FWords;
  int32_t FP = 0;
  int32_t FBegin = 0;
  TNxLWord::TWordClass FState = TNxLWord::wcWhiteSpace;
};

// Every field but FWordList.
bool SameTokens(const std::vector<TNxLWord>& a, const std::vector<TNxLWord>& b);
// "Word 0+5 0x0005 0x0000 | ..." for failure messages.
std::string DescribeTokens(const std::vector<TNxLWord>& aWords);

}  // namespace vettra
