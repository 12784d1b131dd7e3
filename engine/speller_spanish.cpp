#include "engine/speller_spanish.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/norlith_error.h"
#include "base/parallel.h"
#include "engine/addendum_files.h"
#include "engine/checked_text.h"
#include "engine/hun_spell.h"
#include "engine/metavariables.h"
#include "engine/nxl_word.h"
#include "engine/nxl_word_list.h"
#include "engine/project_words.h"
#include "engine/scripts.h"
#include "engine/source_likeness.h"
#include "engine/source_spelling.h"
#include "engine/special_word.h"
#include "engine/word_forms.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/module.h"
#include "platform/text.h"
#include "platform/whole_word.h"

namespace vettra {

namespace {

bool IsBlankOrControl(char16_t c) {
  return c <= 0x20;
}

std::u16string_view TrimRight(std::u16string_view s) {
  while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
  return s;
}

std::u16string_view TrimLeft(std::u16string_view s) {
  while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
  return s;
}

void LowerInto(std::u16string_view aText, std::u16string& aLower) {
  aLower.resize(aText.size());
  std::transform(aText.begin(), aText.end(), aLower.begin(),
                 [](char16_t c) { return platform::ToLowerInvariant(c); });
}

// A token of middle dots (which are no punctuation to the flags) has nothing to spell.
bool HasLetterOrDigit(const TNxLWord& aWord) {
  return (aWord.FFlags & (TNxLWord::cfCapitalized | TNxLWord::cfUpper | TNxLWord::cfLower |
                          TNxLWord::cfDigit)) != 0;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool JoinsCompound(const TNxLWord& aWord) {
  return aWord.FClass == TNxLWord::wcWord || aWord.FClass == TNxLWord::wcSymbol;
}

// <module folder>/bg_BG<extension>
std::u16string FileBesideModule(std::u16string_view aExtension) {
  return platform::FromPath(platform::OwnModuleDir()) + u"/" +
         std::u16string(TSpellerSpanish::kLanguage) + std::u16string(aExtension);
}

// Suggestions as the checker gives them, from a second handle on the checker's dictionary.
class THunSpellSuggester : public IVtSuggester {
 public:
  explicit THunSpellSuggester(const THunSpell& aLike)
      : FDict(aLike.Lang(), aLike.DictPath(), aLike.LibPath()) {
    FDict.SetAdditions(aLike.Additions());
  }
  int32_t GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) override {
    aSuggestions.clear();
    // A missing file would be reported in an error box, which only the window thread may show;
    // the checker has reported it already.
    if (FDict.Status() != THunSpell::stLoaded && !FilesExist()) return 0;
    return FDict.GetSuggestionsUtf8(platform::Utf16ToUtf8(aWord), aSuggestions);
  }

 private:
  bool FilesExist() const {
    std::error_code ec;
    return std::filesystem::is_regular_file(platform::ToPath(FDict.ActualDicFileName()), ec) &&
           std::filesystem::is_regular_file(platform::ToPath(FDict.ActualAffFileName()), ec);
  }
  THunSpell FDict;
};

}  // namespace

TSpellerSpanish::TSpellerSpanish() : TSpellerSpanish(nullptr, TLocations{}) {}

TSpellerSpanish::TSpellerSpanish(TNxAddendumFilesList& aAddendumFilesList)
    : TSpellerSpanish(&aAddendumFilesList, TLocations{}) {}

TSpellerSpanish::TSpellerSpanish(TNxAddendumFilesList* aAddendumFilesList,
                                 const TLocations& aLocations)
    : FDict(std::make_unique<THunSpell>(std::u16string(kLanguage), aLocations.DictPath,
                                        aLocations.LibPath)),
      FSpecialWordsFile(aLocations.SpecialWordsFile.empty()
                            ? FileBesideModule(kSpecialWordsExtension)
                            : aLocations.SpecialWordsFile),
      FTermsFile(aLocations.TermsFile.empty() ? FileBesideModule(kTermsExtension)
                                              : aLocations.TermsFile),
      FAddendumFiles(aAddendumFilesList),
      FProjectWordFiles(aLocations.ProjectWordFiles) {
  // The checker remembers the answers itself, for every thread (FAnswers): a second memory
  // behind the dictionary's lock would only hold the lock longer.
  FDict->SetAnswerCache(false);
}

// Members go in reverse order: the special words first, then the dictionary.
TSpellerSpanish::~TSpellerSpanish() = default;

int32_t TSpellerSpanish::Check(const TSegmentData& aSegment, TVtSpellerOptions aOptions,
                               int32_t& aTotalWords, const TReportProc& aProc) {
  return Check(aSegment.Source(), aSegment.Target(), aSegment.AcceleratorMarker(), aOptions,
               aTotalWords, aProc);
}

namespace {
// The scratch of the thread of CheckAll that runs on it, while it does.
thread_local void* tWorkerScratch = nullptr;
}  // namespace

TSpellerSpanish::TScratch& TSpellerSpanish::Scratch() {
  return tWorkerScratch ? *static_cast<TScratch*>(tWorkerScratch) : FScratch;
}

bool TSpellerSpanish::IsWordKnown(std::u16string_view aText) {
  if (const std::optional<bool> known = FAnswers.Find(aText)) return *known;
  std::string query = platform::Utf16ToUtf8(aText);
  if (aText.find(u'\u2019') != std::u16string_view::npos) {
    std::u16string replaced(aText);
    std::replace(replaced.begin(), replaced.end(), u'\u2019', u'\'');
    query = platform::Utf16ToUtf8(replaced);
  }
  bool known = false;
  {
    const std::lock_guard guard(FDictLock);
    known = FDict->CheckUtf8(query);
  }
  FAnswers.Remember(aText, known);
  return known;
}

bool TSpellerSpanish::IsSpellingKnown(std::u16string_view aText) {
  TScratch& scratch = Scratch();
  if (auto found = scratch.KnownSpellings.find(aText); found != scratch.KnownSpellings.end())
    return found->second;
  LowerInto(aText, scratch.AskedLower);
  const bool known =
      (aText != scratch.AskedLower && IsWordKnown(aText)) || IsWordKnown(scratch.AskedLower);
  scratch.KnownSpellings.emplace(aText, known);
  return known;
}

int32_t TSpellerSpanish::Check(const std::u16string& aSource, const std::u16string& aTarget,
                               TVtSpellerOptions aOptions, int32_t& aTotalWords,
                               const TReportProc& aProc) {
  aTotalWords = 0;
  if (aOptions.Contains(CVtsoExcludeSegmentsWithSimilarSource) && IsSimilarText(aSource, aTarget))
    return 0;

  return Check(aSource, aTarget, 0, aOptions, aTotalWords, aProc);
}

int32_t TSpellerSpanish::Check(const std::u16string& aSource, const std::u16string& aTarget,
                               char16_t aMarker, TVtSpellerOptions aOptions, int32_t& aTotalWords,
                               const TReportProc& aProc) {
  aTotalWords = 0;
  if (aOptions.Contains(CVtsoExcludeSegmentsWithSimilarSource) && IsSimilarText(aSource, aTarget))
    return 0;
  TScratch& scratch = Scratch();
  TCheckedText& read = scratch.Read;
  const bool changed = read.Prepare(aSource, aTarget, aMarker);
  TNxLWordList& tokens = scratch.Tokens;
  tokens.FromSegment(changed ? read.Text() : aTarget,
                     TNxLWordListOptions{opCleanAllRTFEscapedChars}, FSpecialWords.get());
  return CheckWords(aSource, aTarget, changed ? &read : nullptr, tokens.Words(), aOptions,
                    aTotalWords, aProc);
}

TSpellerSpanish::TFound TSpellerSpanish::CheckBatch(
    TScratch& aScratch, const std::vector<const TSegmentData*>& aSegments,
    TVtSpellerOptions aOptions) {
  tWorkerScratch = &aScratch;
  struct TLeave {
    ~TLeave() { tWorkerScratch = nullptr; }
  } leave;
  const bool skipSimilar = aOptions.Contains(CVtsoExcludeSegmentsWithSimilarSource);
  TFound found;
  found.Counts.reserve(aSegments.size());
  TCheckedText& read = aScratch.Read;
  TNxLWordList& tokens = aScratch.Tokens;
  for (const TSegmentData* segment : aSegments) {
    const size_t before = found.Words.size();
    if (!skipSimilar || !IsSimilarText(segment->Source(), segment->Target())) {
      const bool changed =
          read.Prepare(segment->Source(), segment->Target(), segment->AcceleratorMarker());
      tokens.FromSegment(changed ? read.Text() : segment->Target(),
                         TNxLWordListOptions{opCleanAllRTFEscapedChars}, FSpecialWords.get());
      int32_t totalWords = 0;
      CheckWords(segment->Source(), segment->Target(), changed ? &read : nullptr, tokens.Words(),
                 aOptions, totalWords,
                 [&](const std::u16string& aWord) { found.Words.push_back(aWord); });
    }
    found.Counts.push_back(static_cast<uint32_t>(found.Words.size() - before));
  }
  found.Segments = aSegments;
  return found;
}

// Each thread tokenizes and checks its batches with buffers and answers of its own; only the
// dictionary is shared, behind its lock, and it is asked only for what no thread has asked yet.
// The words found wait in their batch until Finish takes the batches in order.
class TSpellerSpanish::TCheckRun : public IVtCheckRun {
 public:
  TCheckRun(TSpellerSpanish& aChecker, TVtSpellerOptions aOptions)
      : FSegments(AvailableCores(), [&aChecker, aOptions](TScratch& aScratch, TBatch& aBatch) {
          return aChecker.CheckBatch(aScratch, aBatch, aOptions);
        }) {
    FBatch.reserve(kBatch);
  }
  void Add(const TSegmentData& aSegment) override {
    FBatch.push_back(&aSegment);
    if (FBatch.size() < kBatch) return;
    FSegments.Add(std::move(FBatch));
    FBatch.clear();
    FBatch.reserve(kBatch);
  }
  void Finish(const TSegmentReportProc& aProc) override {
    if (!FBatch.empty()) FSegments.Add(std::move(FBatch));
    FBatch.clear();
    FSegments.Finish([&](const TFound& aFound) {
      size_t word = 0;
      for (size_t i = 0; i < aFound.Segments.size(); ++i)
        for (uint32_t k = 0; k < aFound.Counts[i]; ++k)
          aProc(*aFound.Segments[i], aFound.Words[word++]);
    });
  }

 private:
  static constexpr size_t kBatch = 256;
  using TBatch = std::vector<const TSegmentData*>;
  TBatch FBatch;  // the segments not yet handed over
  TInOrderStream<TScratch, TBatch, TFound> FSegments;
};

std::unique_ptr<IVtCheckRun> TSpellerSpanish::StartCheck(TVtSpellerOptions aOptions) {
  {
    // Loaded here, so that what a failing load has to say is said on the calling thread.
    const std::lock_guard guard(FDictLock);
    FDict->Load();
  }
  return std::make_unique<TCheckRun>(*this, aOptions);
}

int32_t TSpellerSpanish::CheckWords(const std::u16string& aSource, const std::u16string& aTarget,
                                    const TCheckedText* aRead, const TNxLWordArray& aWords,
                                    TVtSpellerOptions aOptions, int32_t& aTotalWords,
                                    const TReportProc& aProc) {
  // The tokens stand in the text as read; a word is reported as the target writes it.
  const std::u16string& readText = aRead ? aRead->Text() : aTarget;
  int32_t result = 0;
  aTotalWords = 0;
  const TNxLWordArray& words = aWords;
  const size_t count = words.size();
  const bool withoutNumbers = aOptions.Contains(CVtsoExcludeWordsWithNumbers);
  const bool terms = aOptions.Contains(CVtsoExcludeTechnicalTerms) && !FTerms.Empty();
  TScratch& scratch = Scratch();
  bool sourceLowered = false;  // the source is lowered only for a segment that needs it

  for (size_t i = 0; i < count; ++i) {
    const TNxLWord& word = words[i];
    const bool abbreviation = word.IsAbbreviation();
    if (!abbreviation && !(withoutNumbers ? word.IsNormal() : word.IsNormalWithNumbers()) &&
        !IsWordWithCombiningStress(word, readText))
      continue;
    if (!HasLetterOrDigit(word)) continue;
    // 5-и, %sта, URL-ът: the ending belongs to the token before it.
    if (IsAttachedEnding(words, i, readText)) continue;
    const std::u16string_view asWritten = word.TextView(readText);
    const TScripts scripts = ScriptsOf(asWritten);
    // μс, kπ, ℤ: formulas and units, which a Bulgarian dictionary cannot judge; дд, ММДДччмм,
    // nNнН: format codes and prompt answers, which no word is.
    if (scripts.Symbolic || IsFormatCode(asWritten)) continue;
    ++aTotalWords;

    // A stressed vowel is asked without its mark; the report keeps the text as written.
    const bool stressed = HasStressMark(asWritten);
    if (stressed) scratch.Unstressed = WithoutStressMarks(asWritten);
    const std::u16string_view text = stressed ? std::u16string_view(scratch.Unstressed) : asWritten;
    if (IsSpellingKnown(text)) continue;

    // The two forms live in buffers kept from word to word.
    std::u16string& s = scratch.WordText;
    std::u16string& l = scratch.WordLower;
    s.assign(text);
    LowerInto(s, l);
    // The terms list answers where the dictionary does, after it.
    if (terms && FTerms.Knows(s, l)) continue;

    bool known = false;
    // A Latin letter inside a Cyrillic word is a typing error that no option may hide.
    const bool mixedScript = scripts.Mixed();
    if (abbreviation) {
      // Without its full stop the abbreviation may be a word the dictionary holds.
      s.pop_back();
      l.pop_back();
      known = !mixedScript && (aOptions.Contains(CVtsoExcludeAbbreviations) || IsWordKnown(l) ||
                               (terms && FTerms.Knows(s, l)));
    }

    int32_t pos = 0;
    if (!known && !mixedScript && word.IsMixedCase() && aOptions.Contains(CVtsoExcludeMixedCase) &&
        FindWholeWord(s, aSource, pos)) {
      // A capitalised word that opens both texts is most likely just a sentence start.
      const bool opensBoth = (word.FFlags & TNxLWord::cfUpper) == 0 && word.FPos == 0 && pos == 1;
      known = !opensBoth;
    }

    // НИЗ(ове), знак/ци: an ending that makes a known word of the word before it.
    if (!known && scripts.Cyrillic && !mixedScript) known = IsBracketedEnding(words, i, readText);

    if (!known && !mixedScript && (word.IsUpperCase() || word.IsAposUpperCase())) {
      if (aOptions.Contains(CVtsoExcludeUppercaseWords))
        known = true;
      else if (aOptions.Contains(CVtsoExcludeUppercaseWordsInSource))
        known = FindWholeWord(s, aSource, pos);
    }

    if (!known && !mixedScript && aOptions.Contains(CVtsoExcludeWordsInSource)) {
      // Untranslated names, commands and option letters: the word stands whole in the source,
      // in any case.
      if (!sourceLowered) {
        LowerInto(aSource, scratch.SourceLower);
        sourceLowered = true;
      }
      known = FindWholeWord(l, scratch.SourceLower, pos);
    }

    if (!known && !mixedScript) {
      // A hyphenated compound: the run of words and symbols around this token, asked as a whole
      // when it goes on after this token.
      size_t first = i;
      while (first > 0 && JoinsCompound(words[first - 1])) --first;
      size_t last = i;
      while (last + 1 < count && JoinsCompound(words[last + 1])) ++last;
      if (last > i) {
        std::u16string run;
        for (size_t k = first; k <= last; ++k) run += words[k].TextView(readText);
        if (HasStressMark(run)) run = WithoutStressMarks(run);
        if (IsWordKnown(run) || (terms && FTerms.Knows(run, platform::ToLowerInvariant(run)))) {
          i = last;
          continue;
        }
      }
    }

    // A prefixed or derived form that a slip of the keys makes of a known word is that slip
    // (Поддробен: под + дробен, Силване: силва + -не, beside подробен, сливане).
    if (!known && scripts.Cyrillic && !mixedScript && aOptions.Contains(CVtsoExcludePrefixedForms))
      known = IsPrefixedForm(l) && !IsSlipOfKnownWord(l, TSlips::kDoubledOrSwapped);

    if (!known && scripts.Cyrillic && !mixedScript && aOptions.Contains(CVtsoExcludeDerivedForms))
      known = IsDerivedForm(l) && !IsSlipOfKnownWord(l, TSlips::kDoubledOrSwapped);

    if (!known && scripts.Cyrillic && !mixedScript &&
        aOptions.Contains(CVtsoExcludeSourceSpellings)) {
      if (!sourceLowered) {
        LowerInto(aSource, scratch.SourceLower);
        sourceLowered = true;
      }
      known = IsSpellingOfSource(word, asWritten, readText, aSource);
    }

    if (!known && scripts.LatinOnly() && aOptions.Contains(CVtsoExcludeLatinWordsUnlikeSource)) {
      if (!sourceLowered) {
        LowerInto(aSource, scratch.SourceLower);
        sourceLowered = true;
      }
      known = !IsNearMissOfSource(l, s, scripts);
    }

    if (known) continue;
    if (aRead && IsJoinOfKnownWords(*aRead, word)) continue;
    if (aRead) {
      s.assign(aRead->AsWritten(aTarget, word.FPos, word.FLen));
      if (abbreviation) s.pop_back();  // its full stop goes back below
    } else if (stressed) {
      s.assign(asWritten);
    }
    if (abbreviation && (s.empty() || s.back() != u'.')) s.push_back(u'.');
    aProc(s);
    ++result;
  }
  return result;
}

bool TSpellerSpanish::IsPrefixedForm(std::u16string_view aLower) {
  TScratch& scratch = Scratch();
  // The dictionary's answers go through the buffer aLower may be in.
  scratch.Prefixed.assign(aLower);
  const std::u16string_view word = scratch.Prefixed;
  for (const std::u16string_view prefix : kWordPrefixes) {
    if (!word.starts_with(prefix)) continue;
    const std::u16string_view rest = word.substr(prefix.size());
    if (rest.size() >= kMinPrefixedWord && IsSpellingKnown(rest)) return true;
  }
  if (!word.starts_with(kNegativePrefix)) return false;
  const std::u16string_view rest = word.substr(kNegativePrefix.size());
  if (rest.size() < kMinPrefixedWord || !IsSpellingKnown(rest)) return false;
  if (IsDefiniteVerbalNoun(rest)) return true;
  for (const std::u16string& form : AdjectiveWitnesses(rest, scratch.Witnesses))
    if (IsSpellingKnown(form)) return true;
  return false;
}

bool TSpellerSpanish::IsBracketedEnding(const std::vector<TNxLWord>& aWords, size_t aIndex,
                                        std::u16string_view aText) {
  const std::u16string_view before = WordBeforeBracketedEnding(aWords, aIndex, aText);
  if (before.empty()) return false;
  TScratch& scratch = Scratch();
  const std::u16string host =
      HasStressMark(before) ? WithoutStressMarks(before) : std::u16string(before);
  const std::u16string_view ending = aWords[aIndex].TextView(aText);
  // The ending follows the whole word (низ-ове) or takes the place of its last letters
  // (зна-к, зна-ци; форма-та, форма-тите).
  for (size_t keep = host.size(); keep + 2 >= host.size() && keep >= 2; --keep) {
    scratch.Candidate.assign(host, 0, keep).append(ending);
    if (IsSpellingKnown(scratch.Candidate)) return true;
  }
  return false;
}

bool TSpellerSpanish::IsDerivedForm(std::u16string_view aLower) {
  TScratch& scratch = Scratch();
  for (const std::u16string& form : DerivedFormWitnesses(aLower, scratch.Witnesses))
    if (IsSpellingKnown(form)) return true;
  return false;
}

bool TSpellerSpanish::IsSpellingOfSource(const TNxLWord& aWord, std::u16string_view aWritten,
                                         std::u16string_view aText, std::u16string_view aSource) {
  TScratch& scratch = Scratch();
  const std::u16string_view lower = scratch.WordLower;
  const bool upper = aWord.IsUpperCase();
  // In capitals a short word is a placeholder or an acronym (ИД, УРЛ); in small letters a word
  // of three letters spells too many English ones (анд for над beside "and").
  const bool spelt = (upper ? lower.size() >= 2 : lower.size() >= 4) &&
                     SpellsSourceWord(lower, scratch.SourceLower);
  if (!spelt && !(upper && StandsForSourcePlaceholder(aWritten, aText, aSource))) return false;
  // Адресс spells "address" and ФАЛЙ stands in --output=FILE, yet each is a slip on a known word.
  // A name is often a swap away from a word (Бруно, бурно): only capitals are held to swaps.
  return !IsSlipOfKnownWord(lower, upper ? TSlips::kAny : TSlips::kDoubled);
}

bool TSpellerSpanish::IsSlipOfKnownWord(std::u16string_view aLower, TSlips aSlips) {
  if (aLower.size() < 3) return false;
  const std::u16string_view word = aLower;
  std::u16string& slip = Scratch().Candidate;
  for (size_t i = 0; i < word.size(); ++i) {
    const bool doubled = i + 1 < word.size() && word[i] == word[i + 1];
    if (doubled || aSlips == TSlips::kAny) {
      slip.assign(word).erase(i, 1);
      if (IsSpellingKnown(slip)) return true;
    }
    if (aSlips != TSlips::kDoubled && i + 1 < word.size() && !doubled) {
      slip.assign(word);
      std::swap(slip[i], slip[i + 1]);
      if (IsSpellingKnown(slip)) return true;
    }
  }
  return false;
}

bool TSpellerSpanish::IsNearMissOfSource(std::u16string_view aLower, std::u16string_view aWord,
                                         const TScripts& aScripts) {
  TScratch& scratch = Scratch();
  // Every short word of the source is one edit away from a single letter: for one, only the
  // look-alike counts.
  if (aLower.size() > 1 &&
      LikenessToSource(aLower, scratch.SourceLower) == TSourceLikeness::kNearMiss)
    return true;
  // ce for се: Latin look-alikes of a Bulgarian word.
  if (!aScripts.Lower) return false;
  scratch.Twin = CyrillicSpelling(aWord);
  return !scratch.Twin.empty() && IsSpellingKnown(scratch.Twin);
}

bool TSpellerSpanish::IsJoinOfKnownWords(const TCheckedText& aRead, const TNxLWord& aWord) {
  const int32_t join = aRead.JoinIn(aWord.FPos, aWord.FLen);
  if (join < 0) return false;
  const std::u16string_view text = aWord.TextView(aRead.Text());
  const auto at = static_cast<size_t>(join - aWord.FPos);
  return IsSpellingKnown(text.substr(0, at)) && IsSpellingKnown(text.substr(at));
}

int32_t TSpellerSpanish::GetSuggestions(const std::u16string& aWord, TStringArray& aSuggestions) {
  return FDict->GetSuggestionsUtf8(platform::Utf16ToUtf8(aWord), aSuggestions);
}

std::unique_ptr<IVtSuggester> TSpellerSpanish::CreateSuggester() {
  // A checker without its dictionary has no suggestions either.
  if (FNoDictionary || FDict->Status() == THunSpell::stError) return nullptr;
  return std::make_unique<THunSpellSuggester>(*FDict);
}

void TSpellerSpanish::LoadAhead() {
  FDict->LoadAhead();
}

bool TSpellerSpanish::LoadingAhead() {
  return FDict->LoadingAhead();
}

std::u16string TSpellerSpanish::DictionaryProblem() {
  if (FDict->Load()) return {};
  return u"The dictionary " + FDict->ActualDicFileName() + u" cannot be loaded.";
}

namespace {

// A file that cannot be read is named and the others still load.
template <typename Load>
void LoadEachFile(std::string& aUnreadable, Load aLoad) {
  try {
    aLoad();
  } catch (const std::exception& error) {
    aUnreadable += (aUnreadable.empty() ? "" : "; ") + std::string(error.what());
  }
}

}  // namespace

void TSpellerSpanish::ReloadSpecialWords() {
  if (!FTermsLoaded) {
    FTerms.LoadFromFile(FTermsFile);
    FTermsLoaded = true;
  }
  std::string unreadable;
  FSpecialWords.reset();
  FSpecialWords = std::make_unique<TNxLSpecialWordList>(FSpecialWordsFile);
  for (int32_t i = 0; FAddendumFiles && i < FAddendumFiles->AddendumCount(); ++i) {
    TNxAddendumFile* addendum = FAddendumFiles->GetAddendum(i);
    if (!addendum->IsActive()) continue;
    const std::u16string fileName = addendum->FileName();
    std::error_code ec;
    if (fileName.empty() || !std::filesystem::is_regular_file(platform::ToPath(fileName), ec))
      continue;
    LoadEachFile(unreadable, [&] { FSpecialWords->LoadFromFile(fileName, true); });
  }
  TProjectWords projectWords;
  for (const std::u16string& fileName : FProjectWordFiles) {
    LoadEachFile(unreadable, [&] {
      // UTF-8 whether or not the file says so, whatever the code page of 8-bit texts.
      std::string bytes = platform::ReadWholeFile(platform::ToPath(fileName));
      if (bytes.rfind(kUtf8Bom, 0) != 0) bytes.insert(0, kUtf8Bom);
      ParseProjectWords(platform::DecodeByByteOrderMark(bytes), projectWords);
    });
  }
  if (!projectWords.SpecialWords.empty()) {
    FSpecialWords->LoadFromBytes(
        std::string(kUtf8Bom) + platform::Utf16ToUtf8(projectWords.SpecialWords), true);
  }
  // The words with forms go to the dictionary; what it said before may no longer hold.
  if (projectWords.Additions != FDict->Additions()) {
    FDict->SetAdditions(std::move(projectWords.Additions));
    FScratch.KnownSpellings.clear();
    FAnswers.Clear();
  }
  if (!unreadable.empty()) throw ENorlith(unreadable);
}

bool TSpellerSpanish::IsSimilarText(std::u16string_view aSource, std::u16string_view aTarget) {
  aSource = TrimRight(aSource);
  aTarget = TrimRight(aTarget);
  if (aSource == aTarget) return true;
  aSource = TrimLeft(aSource);
  aTarget = TrimLeft(aTarget);
  if (aSource.size() != aTarget.size()) return false;
  for (size_t i = 0; i < aSource.size(); ++i) {
    const char16_t a = aSource[i], b = aTarget[i];
    if (a != b && (platform::IsAlphaNumeric(a) || platform::IsAlphaNumeric(b))) return false;
  }
  return true;
}

bool TSpellerSpanish::FindWholeWord(std::u16string_view aWord, std::u16string_view aText,
                                    int32_t& aPos) {
  // Only letters join: the source's "2Sofia" or "(Sofia)" holds the word Sofia.
  const size_t at = platform::FindWholeWord(aText, aWord, platform::TWordJoins::Letters);
  aPos = at == std::u16string_view::npos ? 0 : static_cast<int32_t>(at + 1);
  return at != std::u16string_view::npos;
}

}  // namespace vettra
