#pragma once

// The segment tokenizer: turns the text of one segment into tokens that cover it entirely
// (whitespace runs, words, inline tags, protected <ut>...</ut> sections), cuts words at their
// punctuation unless they form an entity, turns special words (possibly of several words) into
// single wcOther tokens, and then runs the post-passes: trailing punctuation, reclassification,
// abbreviations, sentence ends, apostrophes and whole special words.
//
// Tokens are in text order, but for the one that the trailing-punctuation pass splits off: it is
// appended at the very end, after any trailing whitespace.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nxl_word.h"

namespace vettra {

class TNxLSpecialWordList;

using TNxLWordArray = std::vector<TNxLWord>;

class TNxLWordList : public TNxLWordOwner {
 public:
  using TOptions = TNxLWordListOptions;

  explicit TNxLWordList(TOptions aOptions = {});
  // Tokenizes aSegment unless it is empty. The special-word list is borrowed and may be null.
  // (A descendant's PostProcess does not run from here; such a class calls FromSegment itself.)
  TNxLWordList(std::u16string_view aSegment, TOptions aOptions,
               const TNxLSpecialWordList* aSpecialWordList);
  virtual ~TNxLWordList() = default;
  // Tokens point back at their list, so a list is never copied or moved.
  TNxLWordList(const TNxLWordList&) = delete;
  TNxLWordList& operator=(const TNxLWordList&) = delete;

  // Replaces the tokens by those of aSegment. aOptions decide the escape cleaning only; the
  // options given at construction keep deciding the apostrophe behaviour and the flags.
  void FromSegment(std::u16string_view aSegment, TOptions aOptions,
                   const TNxLSpecialWordList* aSpecialWordList);

  const TNxLWordArray& Words() const { return FWords; }

 protected:
  // The post-passes; FromSegment's last step.
  virtual void PostProcess(std::u16string_view aSegment,
                           const TNxLSpecialWordList* aSpecialWordList);

  // Flags aWord, inserts it at aIndex (appends it when aIndex < 0) and splits it into its final
  // tokens at its punctuation, brackets and entities; the tokens after them are left alone.
  // Returns the index of the first token.
  int32_t AddWord(std::u16string_view aSegment, TNxLWord aWord, int32_t aIndex);
  // Ignored outside the array.
  void DeleteWord(int32_t aIndex);

  TNxLWordArray FWords;

 private:
  // Appends the final tokens of aWord (already flagged) in text order.
  void SplitWord(std::u16string_view aSegment, TNxLWord aWord, TNxLWordArray& aOut);
  // Called when the word run [FScanBegin, aEnd) ends. aMayPassEnd: the match may run on over
  // whitespace (not when a tag follows, which must not be overlapped).
  bool TrySpecialWord(int32_t aEnd, bool aMayPassEnd);

  void Emit(int32_t aBegin, int32_t aEnd, TNxLWord::TWordClass aClass);
  // A word run longer than kMaxWordRun, split in parts.
  void EmitLongWord(int32_t aBegin, int32_t aEnd);
  // The end of the entity at aPos read over the run up to aEnd; aPos when there is none.
  int32_t EntityEndInRun(int32_t aPos, int32_t aEnd);
  // Where a part that reaches aFrom ends: a break character at or after it.
  int32_t CutAfter(int32_t aFrom, int32_t aEnd) const;
  int32_t ScanTag(int32_t aPos) const;

  // The scanner's state, valid during FromSegment.
  std::u16string_view FSegment;  // the text as given: flags, splitting and texts read it
  std::u16string_view FText;     // the text as scanned (escapes cleaned)
  std::u16string FCleaned;       // holds FText when cleaning changed something
  const TNxLSpecialWordList* FSpecialWords = nullptr;
  int32_t FScanPos = 0;
  int32_t FScanBegin = 0;
  TNxLWord::TWordClass FScanState = TNxLWord::wcWhiteSpace;
  // Spans still to be split, reused from word to word.
  struct TPending {
    int32_t Pos;
    int32_t Len;
  };
  std::vector<TPending> FPending;
  std::vector<TPending> FClosers;  // of the brackets around a long run, outermost first
  TNxLWordArray FStack;            // reused by the post-passes
  // Entity ends remembered while splitting a long word, one block per span end.
  std::vector<int32_t> FEntityEnds;
  struct TEndSlot {
    int32_t End;
    size_t Offset;
    // Leading marks from CleanFrom up to CleanTo start no entity (pass 3 found none there).
    int32_t CleanFrom;
    int32_t CleanTo;
  };
  std::vector<TEndSlot> FEndSlots;
  static constexpr size_t kEndSlots = 16;

  // Word runs longer than this are split in parts of about kPartLength units, at break
  // characters.
  static constexpr int32_t kMaxWordRun = 1024;
  static constexpr int32_t kPartLength = 256;
  static constexpr int32_t kPartOverlap = 64;  // read again with the next part
  // How far an entity of a long run is read.
  static constexpr int32_t kEntityReach = 16 * kPartLength;
  // Words longer than this remember their entity ends.
  static constexpr int32_t kRememberFrom = 48;
};

}  // namespace vettra
