#pragma once

// The segment checker: tokenizes a target text, drops what the exclusion options say to ignore
// and asks the bg_BG dictionary about every remaining word. (The class keeps its historical
// name although its dictionary is Bulgarian.)

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/brief_lock.h"
#include "engine/checked_text.h"
#include "engine/nxl_word_list.h"
#include "engine/shared_answers.h"
#include "engine/term_list.h"
#include "model/speller.h"

namespace vettra {

class THunSpell;
class TNxAddendumFilesList;
class TNxLSpecialWordList;
struct TScripts;

class TSpellerSpanish : public IVtSpeller {
 public:
  using TReportProc = std::function<void(const std::u16string&)>;

  // Where the checker finds its companions. The defaults are the files beside this module.
  struct TLocations {
    std::u16string DictPath;          // empty: the folder of this module
    std::u16string LibPath = u".";    // ".": libhunspell.so in the dictionary folder
    std::u16string SpecialWordsFile;  // empty: <module folder>/bg_BG.vtsw
    // Plain UTF-8 word lists of a project, loaded after the addendums as addendum entries.
    std::vector<std::u16string> ProjectWordFiles;
    std::u16string TermsFile;  // empty: <module folder>/bg_BG.terms
  };

  static constexpr std::u16string_view kLanguage = u"bg_BG";
  static constexpr std::u16string_view kSpecialWordsExtension = u".vtsw";
  static constexpr std::u16string_view kTermsExtension = u".terms";

  // Loads nothing yet: the dictionary loads at its first use, the special words at the first
  // ReloadSpecialWords. The addendum list is borrowed and must outlive the checker.
  TSpellerSpanish();
  explicit TSpellerSpanish(TNxAddendumFilesList& aAddendumFilesList);
  TSpellerSpanish(TNxAddendumFilesList* aAddendumFilesList, const TLocations& aLocations);
  ~TSpellerSpanish() override;
  TSpellerSpanish(const TSpellerSpanish&) = delete;
  TSpellerSpanish& operator=(const TSpellerSpanish&) = delete;

  bool Enabled() override { return !NoDictionary(); }
  int32_t Check(const TSegmentData& aSegment, TVtSpellerOptions aOptions, int32_t& aTotalWords,
                const TReportProc& aProc) override;
  // Checks aTarget, using aSource for the rules that look at the source. aProc gets every
  // unknown word instance in target order; aTotalWords the number of words checked. Returns
  // the number of reports.
  int32_t Check(const std::u16string& aSource, const std::u16string& aTarget,
                TVtSpellerOptions aOptions, int32_t& aTotalWords, const TReportProc& aProc);
  // The same for a target whose file names aMarker as its access-key marker (0: none).
  int32_t Check(const std::u16string& aSource, const std::u16string& aTarget, char16_t aMarker,
                TVtSpellerOptions aOptions, int32_t& aTotalWords, const TReportProc& aProc);
  // Checks batches of segments side by side as they arrive, on as many threads as the process
  // may use; the words reach Finish's procedure on the calling thread, in segment order. The
  // dictionary loads here, on the calling thread.
  std::unique_ptr<IVtCheckRun> StartCheck(TVtSpellerOptions aOptions) override;
  // The word goes to the dictionary as given.
  int32_t GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) override;
  // A dictionary of its own for the same files, loaded at its first use.
  std::unique_ptr<IVtSuggester> CreateSuggester() override;
  // Loads the dictionary to find out.
  std::u16string DictionaryProblem() override;
  // The special-word file, then the file of every active addendum and every project word list
  // as addendum entries. A project word list that cannot be read lets its error through.
  // The technical-terms list is read at the first call only: it is part of the dictionary.
  void ReloadSpecialWords() override;
  void LoadAhead() override;
  bool LoadingAhead() override;

  bool NoDictionary() const { return FNoDictionary; }
  const std::u16string& SpecialWordsFile() const { return FSpecialWordsFile; }
  // Null until the first ReloadSpecialWords.
  const TNxLSpecialWordList* SpecialWords() const { return FSpecialWords.get(); }
  const THunSpell& Dict() const { return *FDict; }
  const std::u16string& TermsFile() const { return FTermsFile; }
  // Empty until the first ReloadSpecialWords.
  const TTermList& Terms() const { return FTerms; }

  // The target repeats the source but for spacing at the ends and non-alphanumeric characters
  // at the same positions.
  static bool IsSimilarText(std::u16string_view aSource, std::u16string_view aTarget);
  // First case-sensitive occurrence of aWord in aText not touching a letter on either side;
  // aPos receives its 1-based position, or 0 when there is none.
  static bool FindWholeWord(std::u16string_view aWord, std::u16string_view aText, int32_t& aPos);

  // The one way the checker asks the dictionary: U+2019 asked as U+0027, in UTF-8.
  bool IsWordKnown(std::u16string_view aText);

 private:
  // Check's work after tokenizing: aWords are the tokens of aTarget, or of aRead's text when
  // the target reads otherwise than it is written.
  int32_t CheckWords(const std::u16string& aSource, const std::u16string& aTarget,
                     const TCheckedText* aRead, const std::vector<TNxLWord>& aWords,
                     TVtSpellerOptions aOptions, int32_t& aTotalWords, const TReportProc& aProc);
  // An unknown word whose marker, taken out between two known words, joined them as in a
  // name such as ПЪРВА_СТРАНИЦА: the marker was none.
  bool IsJoinOfKnownWords(const TCheckedText& aRead, const TNxLWord& aWord);
  // A known word of four letters or more behind one of the word prefixes, or behind не- when
  // it is an adjective or participle form. aLower in lower case.
  bool IsPrefixedForm(std::u16string_view aLower);
  // The token at aIndex is an ending glued by "(" or "/" to the word before it, which with it,
  // or in place of its last one or two letters, makes a known word.
  bool IsBracketedEnding(const std::vector<TNxLWord>& aWords, size_t aIndex,
                         std::u16string_view aText);
  // A regular derived form of a known word (aLower in lower case): see DerivedFormWitnesses.
  bool IsDerivedForm(std::u16string_view aLower);
  // The Cyrillic word (lowered in the scratch, aWritten as it stands in aText) spells a Latin
  // word of the source (lowered in the scratch), or stands in capitals where the source has a
  // placeholder in capitals, and is no slip of the keys on a known word.
  bool IsSpellingOfSource(const TNxLWord& aWord, std::u16string_view aWritten,
                          std::u16string_view aText, std::u16string_view aSource);
  // Slips of the keys that a known word may have suffered: one of two equal neighbours typed
  // twice, two neighbours swapped, any letter typed in addition.
  enum class TSlips { kDoubled, kDoubledOrSwapped, kAny };
  // Undoing one such slip of aLower (lower case, three letters or more) makes a known word.
  bool IsSlipOfKnownWord(std::u16string_view aLower, TSlips aSlips);
  // The Latin word (aLower in lower case, aWord as asked) is a near miss of a word of the
  // segment's source (lowered in the scratch), or a Latin look-alike of a Bulgarian word.
  bool IsNearMissOfSource(std::u16string_view aLower, std::u16string_view aWord,
                          const TScripts& aScripts);
  // The dictionary's verdict on a word as written: in its own case, else in lower case.
  // Remembered per spelling, since the dictionary does not change while the checker lives.
  bool IsSpellingKnown(std::u16string_view aText);

  struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view aText) const {
      return std::hash<std::u16string_view>{}(aText);
    }
  };

  std::unique_ptr<THunSpell> FDict;
  std::unique_ptr<TNxLSpecialWordList> FSpecialWords;
  std::u16string FSpecialWordsFile;
  std::u16string FTermsFile;
  TTermList FTerms;
  bool FTermsLoaded = false;
  TNxAddendumFilesList* FAddendumFiles = nullptr;
  std::vector<std::u16string> FProjectWordFiles;
  bool FNoDictionary = false;
  // What a check keeps from word to word: on the calling thread the checker's own, on each
  // thread of CheckAll one of that thread.
  struct TScratch {
    // The segment as read and its tokens, their buffers kept from segment to segment.
    TCheckedText Read;
    TNxLWordList Tokens{TNxLWordListOptions{opCleanAllRTFEscapedChars}};
    std::u16string WordText;  // the token being checked, and its lower-case form
    std::u16string WordLower;
    std::u16string Unstressed;              // the token without its stress marks
    std::u16string SourceLower;             // the segment's source in lower case
    std::u16string Prefixed;                // the word the prefix rule looks at
    std::u16string Twin;                    // a Latin word's Cyrillic look-alike spelling
    std::u16string Candidate;               // a form a rule asks the dictionary for
    std::u16string AskedLower;              // the lower-case form IsSpellingKnown asks
    std::vector<std::u16string> Witnesses;  // forms that show a word to be an adjective
    std::unordered_map<std::u16string, bool, TTextHash, std::equal_to<>> KnownSpellings;
  };
  TScratch& Scratch();
  class TCheckRun;
  // The words of each segment of a batch, in order, with a scratch of the thread that checks.
  struct TFound {
    std::vector<const TSegmentData*> Segments;
    std::vector<uint32_t> Counts;  // words per segment
    std::vector<std::u16string> Words;
  };
  TFound CheckBatch(TScratch& aScratch, const std::vector<const TSegmentData*>& aSegments,
                    TVtSpellerOptions aOptions);
  TScratch FScratch;
  TBriefLock FDictLock;     // the dictionary answers one thread at a time
  TSharedAnswers FAnswers;  // what it answered, for every thread
};

}  // namespace vettra
