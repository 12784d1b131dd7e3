#include "review/review_model.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/collation.h"
#include "platform/number_locale.h"
#include "platform/ticks.h"

namespace vettra {
namespace {

// Runs a closing step however the scope is left, so an error inside a run still resumes
// repainting and hides the progress bar.
template <typename F>
class TFinally {
 public:
  explicit TFinally(F aStep) : FStep(std::move(aStep)) {}
  ~TFinally() { FStep(); }
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;

 private:
  F FStep;
};

class TUpdateBracket {
 public:
  explicit TUpdateBracket(IReviewView& aView) : FView(aView) { FView.BeginUpdate(); }
  ~TUpdateBracket() { FView.EndUpdate(); }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

 private:
  IReviewView& FView;
};

// Calls aVisit(i, hash of the text of word i) for the aCount words given by aWordAt, in order.
// The words and their slots in aList's text index lie anywhere in memory, so both are asked
// for some steps ahead: the word first, its slot once its text is there.
template <typename FWordAt, typename FVisit>
void VisitTextsAhead(std::size_t aCount, FWordAt aWordAt, const TUnknownWordSortedList& aList,
                     FVisit aVisit) {
  constexpr std::size_t kWordAhead = 16;
  constexpr std::size_t kSlotAhead = 8;
  std::vector<uint64_t> hashes(aCount);
  auto hashAt = [&](std::size_t i) {
    hashes[i] = TUnknownWordSortedList::TextHashOf(aWordAt(i)->Text());
    aList.PrefetchText(hashes[i]);
  };
  for (std::size_t i = 0; i < std::min(aCount, kSlotAhead); ++i) hashAt(i);
  for (std::size_t i = 0; i < aCount; ++i) {
    if (i + kWordAhead < aCount) __builtin_prefetch(aWordAt(i + kWordAhead));
    if (i + kSlotAhead < aCount) hashAt(i + kSlotAhead);
    aVisit(i, hashes[i]);
  }
}

// A left-hand item as a right-hand entry, its ordering key made if it has none yet.
TExcludedList::TTaken AsExcluded(TUnknownWordSortedList::TItem& aItem) {
  if (aItem.Fold.empty()) aItem.Fold = TExcludedList::FoldKey(aItem.Word->Text());
  return {aItem.Word->Text(), aItem.Word, std::move(aItem.Fold), aItem.TextHash};
}

std::u16string Ascii(const std::string& aText) {
  return std::u16string(aText.begin(), aText.end());
}

}  // namespace

TSpellerConfirmModel::TSpellerConfirmModel(TClock aClock)
    : FPending(std::make_unique<TUnknownWordList>()), FClock(std::move(aClock)) {
  if (!FClock) FClock = [] { return platform::TickCount(); };
}

TSpellerConfirmModel::~TSpellerConfirmModel() {
  // The lists refer to words of FPending; they go first.
  FUnknownWords.Clear();
  FExcluded.Clear();
}

void TSpellerConfirmModel::SetView(IReviewView* aView) {
  FView = aView;
}

int TSpellerConfirmModel::ExecuteUnattended(TOptions& aOptions, const TSegmentDataList& aSegments,
                                            TUnknownWordList& aConfirmed,
                                            TUnknownWordList& aDiscarded,
                                            std::shared_ptr<IVtSpeller> aSpeller,
                                            IReviewProgress* aProgress) {
  class TProgressView : public IReviewView {
   public:
    explicit TProgressView(IReviewProgress* aProgress) : FProgress(aProgress) {}
    IReviewProgress* ProgressWindow() override { return FProgress; }

   private:
    IReviewProgress* FProgress;
  } view(aProgress);

  TSpellerConfirmModel model;
  model.SetView(&view);
  model.Prepare(aOptions, aSegments, aConfirmed, aDiscarded, std::move(aSpeller));
  if (!model.RunSpellCheck(false)) return 2;
  aOptions = model.Options();
  model.CollectResults();
  return 1;
}

void TSpellerConfirmModel::SetOptions(const TOptions& aValue) {
  SetWorkingMode(aValue.WorkingMode);
  FOptions = aValue;
  View().SpellerOptionsChanged(FOptions.Speller);
}

void TSpellerConfirmModel::SetWorkingMode(TWorkingMode aValue) {
  if (aValue == FOptions.WorkingMode) return;
  FOptions.WorkingMode = aValue;
  View().WorkingModeChanged();
  // With nothing on the right the words stay on the left, so the new mode starts unsorted.
  if (FExcluded.Count() > 0) SwapLists();
}

TSpellerConfirmModel::TWorkingMode TSpellerConfirmModel::ToggleWorkingMode() {
  SetWorkingMode(FOptions.WorkingMode == wmAccept ? wmDiscard : wmAccept);
  return FOptions.WorkingMode;
}

void TSpellerConfirmModel::Prepare(const TOptions& aOptions, const TSegmentDataList& aSegments,
                                   TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                                   std::shared_ptr<IVtSpeller> aSpeller) {
  SetOptions(aOptions);
  FSegments = &aSegments;
  FConfirmed = &aConfirmed;
  FDiscarded = &aDiscarded;
  FSpeller = std::move(aSpeller);
  // Most frequent words first in False Alarms mode, least frequent first otherwise.
  FSortCol = LsCount;
  FSortDesc = FOptions.WorkingMode != wmAccept;
}

TUnknownWordList* TSpellerConfirmModel::ListOfMode() const {
  switch (FOptions.WorkingMode) {
    case wmDiscard:
      return FDiscarded;
    case wmAccept:
      return FConfirmed;
  }
  return nullptr;
}

void TSpellerConfirmModel::ResetList(IReviewView::TListSide aSide) {
  View().ListAboutToChange(aSide, IReviewView::lcReset, -1);
  if (aSide == IReviewView::lsLeft) {
    FUnknownWords.Clear();
  } else {
    FExcluded.Clear();
  }
  View().ListChanged(aSide, IReviewView::lcReset, -1);
}

bool TSpellerConfirmModel::RunSpellCheck(bool aRecheck) {
  IReviewView& view = View();
  if (view.ProgressWindow() == nullptr) {
    view.ShowProgressBar(FSegments != nullptr ? static_cast<int32_t>(FSegments->size()) : 0);
  }
  TFinally hideBar([&view] {
    if (view.ProgressWindow() == nullptr) view.HideProgressBar();
  });
  TUpdateBracket bracket(view);

  if (aRecheck && FConfirmed != nullptr && FDiscarded != nullptr) {
    // The user's decisions so far survive the re-check as texts without instances.
    FConfirmed->Clear();
    FDiscarded->Clear();
    if (TUnknownWordList* target = ListOfMode()) {
      target->BeginBulkInsert();
      for (const std::u16string& text : FExcluded.Texts()) target->Add(text, nullptr);
      for (const std::u16string& text : FUnseen[FOptions.WorkingMode]) target->Add(text, nullptr);
      target->EndBulkInsert();
    }
  }

  bool result = DoSpellCheck();

  // Words decided earlier start on the right again; any mode other than False Alarms restores
  // from the confirmed list.
  TUnknownWordList* source = FOptions.WorkingMode == wmDiscard ? FDiscarded : FConfirmed;
  if (source != nullptr) {
    DiscardWords(*source);
    if (ListOfMode() != nullptr) KeepUnseen(*source, FOptions.WorkingMode);
  }

  view.StatusLineChanged(StatusLine());
  SortUnknownWords();
  view.RefitColumns();
  view.SelectFirstItems();
  return result;
}

bool TSpellerConfirmModel::DoSpellCheck() {
  IReviewView& view = View();
  IReviewProgress* progress = view.ProgressWindow();
  if (progress != nullptr) progress->BringToFront();

  bool ok = true;
  {
    TUpdateBracket bracket(view);
    FElapsedTime = 0;
    FWordCount = 0;
    // The lists refer to the pending words, so they are emptied before the words are freed.
    ResetList(IReviewView::lsLeft);
    ResetList(IReviewView::lsRight);
    FPending->Clear();

    if (!FSpeller || !FSpeller->Enabled()) return false;

    FElapsedTime = FClock();
    TFinally elapsed([this] { FElapsedTime = FClock() - FElapsedTime; });

    if (progress != nullptr) {
      progress->UpdateData();
      if (progress->UserCancel()) ok = false;
    }
    if (ok) {
      FSpeller->ReloadSpecialWords();
      const TSegmentData* current = nullptr;
      const std::function<void(const std::u16string&)> report =
          [this, &current](const std::u16string& aWord) { FPending->Add(aWord, current); };
      uint32_t deadline = 0;
      const TSegmentDataList empty;
      const TSegmentDataList& segments = FSegments != nullptr ? *FSegments : empty;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        current = segments[i].get();
        if (current == nullptr) continue;
        int32_t totalWords = 0;
        int32_t errors = FSpeller->Check(*current, FOptions.Speller, totalWords, report);
        // Wraps as a 32-bit counter would instead of overflowing.
        FWordCount = static_cast<int32_t>(static_cast<uint32_t>(FWordCount) +
                                          static_cast<uint32_t>(totalWords));
        if (progress != nullptr) {
          progress->AddSegmentData(errors > 0, FWordCount, FPending->Count());
          if (progress->UserCancel()) {
            ok = false;
            break;
          }
        } else if (i == 0) {
          deadline = FClock() + 1000;
        } else if (i % 4096 == 0) {
          // The bar moves at most once a second, and only every 4096th segment.
          uint32_t now = FClock();
          if (now > deadline) {
            deadline += 1000;
            view.SetProgressPosition(static_cast<int32_t>(i + 1));
          }
        }
      }
      if (ok) {
        view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcReset, -1);
        std::vector<TUnknownWord*> words;
        words.reserve(static_cast<std::size_t>(FPending->Count()));
        for (int32_t i = 0; i < FPending->Count(); ++i)
          words.push_back(FPending->GetUnknownWord(i));
        FUnknownWords.Assign(words);
        view.ListChanged(IReviewView::lsLeft, IReviewView::lcReset, -1);
      }
    }
  }
  if (ok && progress != nullptr) {
    progress->UpdateData();
    progress->ShowAfterCheck();
  }
  return ok;
}

void TSpellerConfirmModel::DiscardAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FUnknownWords.Count()) return;
  FMovesMade = true;
  IReviewView& view = View();
  // The word leaves the left first, so that it is found once and not looked up again.
  TUnknownWordSortedList::TItem item;
  {
    TUpdateBracket bracket(view);
    view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcRemove, aIndex);
    item = FUnknownWords.TakeAt(aIndex);
    view.ListChanged(IReviewView::lsLeft, IReviewView::lcRemove, aIndex);
  }
  if (item.Fold.empty()) item.Fold = TExcludedList::FoldKey(item.Word->Text());
  int32_t place = FExcluded.InsertPositionOfFold(item.Fold);
  view.ListAboutToChange(IReviewView::lsRight, IReviewView::lcInsert, place);
  FExcluded.AddWithFold(std::move(item.Fold), item.Word->Text(), item.Word, item.TextHash);
  view.ListChanged(IReviewView::lsRight, IReviewView::lcInsert, place);
  view.SelectExcluded(place);
}

void TSpellerConfirmModel::AcceptAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FExcluded.Count()) return;
  FMovesMade = true;
  IReviewView& view = View();
  view.ListAboutToChange(IReviewView::lsRight, IReviewView::lcRemove, aIndex);
  TExcludedList::TTaken entry = FExcluded.TakeAt(aIndex);
  view.ListChanged(IReviewView::lsRight, IReviewView::lcRemove, aIndex);
  // Appended at the end; callers that need the order sort afterwards.
  TUpdateBracket bracket(view);
  int32_t place = FUnknownWords.Count();
  view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcInsert, place);
  FUnknownWords.Add(entry.Word, std::move(entry.Fold), entry.TextHash);
  view.ListChanged(IReviewView::lsLeft, IReviewView::lcInsert, place);
}

void TSpellerConfirmModel::DiscardWord(std::u16string_view aWord) {
  if (aWord.empty()) return;
  DiscardAt(FUnknownWords.IndexOfText(aWord));
}

void TSpellerConfirmModel::DiscardWords(const TUnknownWordList& aWords) {
  IReviewView& view = View();
  TUpdateBracket bracket(view);
  view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcReset, -1);
  // Gathered first, so that the lookups can be asked for ahead.
  std::vector<const TUnknownWord*> words(static_cast<std::size_t>(aWords.Count()));
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = aWords.GetUnknownWord(static_cast<int32_t>(i));
  }
  std::vector<TExcludedList::TTaken> moved;
  VisitTextsAhead(
      words.size(), [&](std::size_t i) { return words[i]; }, FUnknownWords,
      [&](std::size_t i, uint64_t aHash) {
        const std::u16string& text = words[i]->Text();
        if (text.empty()) return;
        const int32_t index = FUnknownWords.IndexOfText(text, aHash);
        if (index < 0) return;
        TUnknownWordSortedList::TItem item = FUnknownWords.TakeAt(index);
        moved.push_back(AsExcluded(item));
      });
  view.ListChanged(IReviewView::lsLeft, IReviewView::lcReset, -1);
  if (moved.empty()) return;
  // DiscardAt selects each moved word in turn; the last one stays selected.
  const std::u16string last = moved.back().Text;
  view.ListAboutToChange(IReviewView::lsRight, IReviewView::lcReset, -1);
  FExcluded.AddAll(std::move(moved));
  view.ListChanged(IReviewView::lsRight, IReviewView::lcReset, -1);
  view.SelectExcluded(FExcluded.FindExact(last));
}

void TSpellerConfirmModel::AcceptWord(std::u16string_view aWord) {
  int32_t index;
  if (IsDiscarded(aWord, index)) AcceptAt(index);
}

bool TSpellerConfirmModel::IsDiscarded(std::u16string_view aWord, int32_t& aIndex) const {
  aIndex = -1;
  if (aWord.empty()) return false;
  aIndex = FExcluded.FindExact(aWord);
  return aIndex >= 0;
}

bool TSpellerConfirmModel::IsDiscarded(std::u16string_view aWord) const {
  int32_t index;
  return IsDiscarded(aWord, index);
}

void TSpellerConfirmModel::FreePending(const TUnknownWord* aWord) {
  int32_t index;
  if (aWord != nullptr && FPending->Find(aWord->Key(), index) &&
      FPending->GetUnknownWord(index) == aWord) {
    FPending->Delete(index);
  }
}

bool TSpellerConfirmModel::HoldsText(std::u16string_view aText) const {
  return FUnknownWords.ContainsText(aText) || FExcluded.FindExact(aText) >= 0;
}

void TSpellerConfirmModel::KeepUnseen(const TUnknownWordList& aSource, TWorkingMode aMode) {
  std::vector<std::u16string>& unseen = FUnseen[aMode];
  unseen.clear();
  for (int32_t i = 0; i < aSource.Count(); ++i) {
    const std::u16string& text = aSource.GetUnknownWord(i)->Text();
    if (!text.empty() && !HoldsText(text)) unseen.push_back(text);
  }
  std::vector<std::u16string>& other = FUnseen[aMode == wmDiscard ? wmAccept : wmDiscard];
  std::erase_if(other, [this](const std::u16string& aText) { return HoldsText(aText); });
}

void TSpellerConfirmModel::RemoveWordAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FUnknownWords.Count()) return;
  IReviewView& view = View();
  view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcRemove, aIndex);
  TUnknownWordSortedList::TItem item = FUnknownWords.TakeAt(aIndex);
  view.ListChanged(IReviewView::lsLeft, IReviewView::lcRemove, aIndex);
  FreePending(item.Word);
}

void TSpellerConfirmModel::RemoveExcludedAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FExcluded.Count()) return;
  IReviewView& view = View();
  view.ListAboutToChange(IReviewView::lsRight, IReviewView::lcRemove, aIndex);
  TExcludedList::TTaken entry = FExcluded.TakeAt(aIndex);
  view.ListChanged(IReviewView::lsRight, IReviewView::lcRemove, aIndex);
  FreePending(entry.Word);
}

void TSpellerConfirmModel::SwapLists() {
  // The outcome is that of moving every left-hand word right, from the last up, and then every
  // former right-hand entry back by its text, in list order. Since the texts of a run are
  // distinct, the two lists are built directly: one sort instead of a search per word.
  IReviewView& view = View();
  TUpdateBracket bracket(view);
  view.ClearSelections();

  view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcReset, -1);
  std::vector<TUnknownWordSortedList::TItem> left = FUnknownWords.TakeItems();
  view.ListChanged(IReviewView::lsLeft, IReviewView::lcReset, -1);

  view.ListAboutToChange(IReviewView::lsRight, IReviewView::lcReset, -1);
  std::vector<TExcludedList::TTaken> right = FExcluded.TakeAll();
  // An entry with an empty text is never moved back, so it stays, before its new equals.
  for (TExcludedList::TTaken& entry : right) {
    if (entry.Text.empty()) {
      FExcluded.AddWithFold(entry.Fold, entry.Text, entry.Word, entry.TextHash);
    }
  }
  // Moved from the last up, equal keys arrive in reverse display order. The words are read in
  // list order, where their places can be asked for ahead, and sorted by the right-hand list.
  std::reverse(left.begin(), left.end());
  std::vector<TExcludedList::TTaken> moved;
  moved.reserve(left.size());
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (i + kAhead < left.size()) __builtin_prefetch(left[i + kAhead].Word);
    moved.push_back(AsExcluded(left[i]));
  }
  FExcluded.AddAll(std::move(moved));
  view.ListChanged(IReviewView::lsRight, IReviewView::lcReset, -1);

  view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcReset, -1);
  std::vector<TUnknownWordSortedList::TItem> back;
  back.reserve(right.size());
  for (TExcludedList::TTaken& entry : right) {
    if (!entry.Text.empty()) back.push_back({entry.Word, std::move(entry.Fold), entry.TextHash});
  }
  FUnknownWords.PutItems(std::move(back));
  view.ListChanged(IReviewView::lsLeft, IReviewView::lcReset, -1);
  // The former right-hand words come in the right-hand list's word order, and the sort column
  // says so (the next sort by word only orders words that differ in case anew).
  FSortCol = LsWord;
  FSortDesc = false;

  view.ClearSelections();
  view.SelectFirstAfterSwap();
}

void TSpellerConfirmModel::CollectResults() {
  if (FConfirmed == nullptr || FDiscarded == nullptr) return;
  FUnreviewed = 0;
  FConfirmed->Clear();
  FDiscarded->Clear();
  FConfirmed->BeginBulkInsert();
  FDiscarded->BeginBulkInsert();
  TFinally endBulk([this] {
    FConfirmed->EndBulkInsert();
    FDiscarded->EndBulkInsert();
  });
  // The pending list hands its words over in key order, with their keys, and the receiving
  // lists take them in that order, so nothing is searched or computed again; keys are
  // distinct, so the lists end up the same as after adding one by one in any order.
  std::vector<TUnknownWordList::THandOver> all;
  std::vector<TUnknownWordList::THandOver> toConfirmed;
  std::vector<TUnknownWordList::THandOver> toDiscarded;
  switch (FOptions.WorkingMode) {
    case wmDiscard: {
      all = FPending->ExtractAll();
      const std::size_t n = all.size();
      std::vector<uint8_t> onLeft(n);
      std::size_t leftCount = 0;
      VisitTextsAhead(
          n, [&](std::size_t i) { return all[i].Word.get(); }, FUnknownWords,
          [&](std::size_t i, uint64_t aHash) {
            onLeft[i] = FUnknownWords.ContainsText(all[i].Word->Text(), aHash) ? 1 : 0;
            leftCount += onLeft[i];
          });
      toConfirmed.reserve(leftCount);
      toDiscarded.reserve(n - leftCount);
      for (std::size_t i = 0; i < n; ++i) {
        (onLeft[i] != 0 ? toConfirmed : toDiscarded).push_back(std::move(all[i]));
      }
      break;
    }
    case wmAccept: {
      // Every word equal to a right-hand entry ignoring case is confirmed; the rest stay in
      // `all` and are freed on leaving.
      all = FPending->ExtractAll();
      for (TUnknownWordList::THandOver& entry : all) {
        if (FExcluded.FindIgnoringCase(entry.Word->Text()) >= 0) {
          toConfirmed.push_back(std::move(entry));
        }
      }
      FUnreviewed = static_cast<int32_t>(all.size() - toConfirmed.size());
      break;
    }
    default:
      // Neither mode: both lists stay empty and the words stay pending.
      return;
  }
  {
    // The window reads the lists' words (its selections) while it opens the bracket, so both
    // lists are emptied while every word still lives, before any is handed over or freed.
    IReviewView& view = View();
    TUpdateBracket bracket(view);
    ResetList(IReviewView::lsLeft);
    ResetList(IReviewView::lsRight);
  }
  // A word handed back (its key already present) is freed; keys of one run never repeat.
  (void)FConfirmed->AddAll(std::move(toConfirmed));
  (void)FDiscarded->AddAll(std::move(toDiscarded));
  // The decisions of this mode that the run did not meet stay saved, as they were, without
  // instances (so they give no result). Those of the other mode are not: in this mode a word
  // that is not saved already stands where they put it.
  TUnknownWordList* saved = ListOfMode();
  for (const std::u16string& text : FUnseen[FOptions.WorkingMode])
    (void)saved->Add(std::make_unique<TUnknownWord>(text));
}

void TSpellerConfirmModel::SetSort(TSortColumn aColumn, bool aDescending) {
  FSortCol = aColumn;
  FSortDesc = aDescending;
}

void TSpellerConfirmModel::SortUnknownWords() {
  IReviewView& view = View();
  view.ListAboutToChange(IReviewView::lsLeft, IReviewView::lcReset, -1);
  std::vector<TUnknownWordSortedList::TItem> items = FUnknownWords.TakeItems();
  if (FSortCol == LsWord) {
    // One collation key per word instead of one collator call per comparison.
    std::vector<std::pair<std::string, std::size_t>> keyed;
    keyed.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      keyed.emplace_back(platform::CollationSortKey(items[i].Word->Text()), i);
    }
    if (FSortDesc) {
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return b.first < a.first; });
    } else {
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<TUnknownWordSortedList::TItem> sorted;
    sorted.reserve(items.size());
    for (const auto& [key, i] : keyed) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
  } else {
    auto count = [](const TUnknownWordSortedList::TItem& item) { return item.Word->Data().size(); };
    if (FSortDesc) {
      std::stable_sort(items.begin(), items.end(),
                       [&](const auto& a, const auto& b) { return count(b) < count(a); });
    } else {
      std::stable_sort(items.begin(), items.end(),
                       [&](const auto& a, const auto& b) { return count(a) < count(b); });
    }
  }
  FUnknownWords.PutItems(std::move(items));
  view.ListChanged(IReviewView::lsLeft, IReviewView::lcReset, -1);
}

std::u16string TSpellerConfirmModel::StatusLine() const {
  return FormatStatusLine(FElapsedTime, FWordCount, LocaleThousandsSeparator());
}

std::u16string TSpellerConfirmModel::FormatStatusLine(uint32_t aElapsedTime, int32_t aWordCount,
                                                      std::u16string_view aThousandsSeparator) {
  // The colon stands only in the seconds form.
  std::u16string text = aElapsedTime >= 10000
                            ? u"Elapsed Time: " + Ascii(std::to_string(aElapsedTime / 1000)) + u"s"
                            : u"Elapsed Time " + Ascii(std::to_string(aElapsedTime)) + u"ms";
  std::u16string words = FormatThousands(aWordCount, aThousandsSeparator);
  if (words.size() < 10) words.append(10 - words.size(), u' ');
  text += u"    Total Words: " + words;
  if (aElapsedTime > 0) {
    double rate = static_cast<double>(aWordCount) / aElapsedTime * 1000;
    text += u"   (" + FormatThousands(std::llround(rate), aThousandsSeparator) + u" word/s)";
  }
  return text;
}

}  // namespace vettra
