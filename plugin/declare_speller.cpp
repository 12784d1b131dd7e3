#include "plugin/declare_speller.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "engine/addendum_files.h"
#include "engine/speller_spanish.h"
#include "platform/folders.h"
#include "platform/module.h"
#include "platform/text.h"
#include "plugin/batch_review.h"
#include "plugin/contained_error.h"
#include "plugin/host_places.h"
#include "plugin/state_file.h"
#include "plugin/word_file.h"

namespace vettra {

namespace {

// Errors the callbacks contain are shown, never passed to the host.
void ShowError(std::u16string_view aWhat, const std::exception* aError) noexcept {
  try {
    std::u16string text(aWhat);
    if (aError) text += u"\n\n" + platform::Utf8ToUtf16(aError->what());
    ShowContainedError(text);
  } catch (...) {
    ShowContainedError(aWhat);
  }
}

// Runs aStep; an error is shown under aWhat. True when the step finished.
template <typename Step>
bool Contained(std::u16string_view aWhat, Step aStep) {
  try {
    aStep();
    return true;
  } catch (const std::exception& error) {
    ShowError(aWhat, &error);
  } catch (...) {
    ShowError(aWhat, nullptr);
  }
  return false;
}

// The library's own file name with its extension replaced by a lone ".", so that a copy of the
// library under another name keeps addendum settings of its own.
std::u16string AddendumsBaseName() {
  static const char marker = 0;
  const std::filesystem::path module = platform::ModuleFileName(&marker);
  return platform::FromPath(module.stem()) + u".";
}

// From this many segments on, a run's segments are freed on a thread of their own.
constexpr size_t kFreeAsideSegments = 10000;

// How often a run whose dictionary is still loading looks whether it is there.
constexpr size_t kLoadPollSegments = 256;

void ShowReloadError(const std::exception& aError) {
  ShowError(u"The addendums could not all be loaded for the check; it goes on with the others.",
            &aError);
}

}  // namespace

TDeclareSpeller::TDeclareSpeller() : TDeclareSpeller(THooks{}) {}

TDeclareSpeller::TDeclareSpeller(THooks aHooks)
    : TDeclareInfo(u"Spellcheck", u"Spell checker", u"Spelling, spell check"),
      FHooks(std::move(aHooks)) {
  AddFunction(
      "Bulgarian", [this](void* aParams) { ProcessBegin(aParams); }, [this] { ProcessEnd(); },
      [this](const TQASegmentInfo& aSegInfo) { return ProcessSegment(aSegInfo); },
      [this] { return GetFirstResult(); }, [this] { return GetNextResult(); });
  SetAllowsUnicode(false);
  SetAllowsAnsi(true);
  F1Data = std::make_unique<TSegmentDataList>();
  F1Confirmed = std::make_unique<TUnknownWordList>();
  F1Discarded = std::make_unique<TUnknownWordList>();
  F1Options.WorkingMode = TSpellerConfirmModel::wmAccept;
  F1Options.Speller = kDefaultSpellerOptions;
  FAddendumsBaseName = AddendumsBaseName();
  // This runs while the library loads: a failure waits for the first run to be shown.
  try {
    CreateAddendums();
  } catch (...) {
  }
  if (!FHooks.CreateSpeller) {
    FHooks.CreateSpeller = [](TNxAddendumFilesList* aAddendums) -> std::shared_ptr<IVtSpeller> {
      TSpellerSpanish::TLocations locations;
      if (BatchReviewRequested()) locations.ProjectWordFiles = BatchProjectWordFiles();
      return std::make_shared<TSpellerSpanish>(aAddendums, locations);
    };
  }
  if (!FHooks.CreateWindows) FHooks.CreateWindows = [] { return CreateQtRunWindows(); };
}

TDeclareSpeller::~TDeclareSpeller() {
  try {
    if (FWindows) FWindows->FreeProgressWindow();
  } catch (...) {
  }
  // The check reads the segments with the checker.
  StopBatchCheck();
  F1Confirmed.reset();
  F1Discarded.reset();
  F1Data.reset();
  if (FFreeing.valid()) FFreeing.wait();
  // The checker borrows the addendum list, so it goes first.
  F1Speller.reset();
  F1Options.Addendums = nullptr;
  FAddendums.reset();
  FWindows.reset();
}

void TDeclareSpeller::CreateAddendums() {
  FAddendums = std::make_unique<TNxAddendumFilesList>(FAddendumsBaseName);
  F1Options.Addendums = FAddendums.get();
}

TUnknownWordList* TDeclareSpeller::PersistentList() const {
  return F1Options.WorkingMode != TSpellerConfirmModel::wmDiscard ? F1Confirmed.get()
                                                                  : F1Discarded.get();
}

void TDeclareSpeller::ProcessBegin(void* /*aParams*/) {
  StopBatchCheck();
  FResultsReady = false;
  FLayoutClosed = false;
  F1ListCurr = 0;
  F1ObjCurr = 0;
  FAddendumsUnsafe = false;
  FBatchRun = BatchReviewRequested();
  FUserState = !FBatchRun || BatchUsesSavedState();
  if (FBatchRun) FErrorRelay.emplace();
  FMarkerRuns = AcceleratorMarkerRuns();
  FMarkerRun = 0;
  FSegmentsSeen = 0;
  Contained(u"The spell check could not start.", [&] {
    // A run works on an empty store and two empty lists, created anew after a ProcessEnd.
    if (F1Data)
      F1Data->clear();
    else
      F1Data = std::make_unique<TSegmentDataList>();
    if (!F1Confirmed) F1Confirmed = std::make_unique<TUnknownWordList>();
    if (!F1Discarded) F1Discarded = std::make_unique<TUnknownWordList>();

    if (!FUserState) {
      // A run that must give the same results everywhere starts from the defaults.
      F1Options.WorkingMode = TSpellerConfirmModel::wmAccept;
      F1Options.Speller = kDefaultSpellerOptions;
      return;
    }
    // An unattended run leaves the disk as it found it: not even the state folder is created.
    LoadSettings(!FBatchRun);
    if (FBatchRun)
      for (const std::u16string& problem : BatchSetupProblems()) ShowContainedError(problem);
  });

  if (!FUserState) {
    // Nothing of the user's: no addendums, no sorted words.
    F1Confirmed->Clear();
    F1Discarded->Clear();
    F1Speller.reset();
    Contained(u"The spell checker could not be created; no word is checked in this run.",
              [&] { F1Speller = FHooks.CreateSpeller(nullptr); });
    return;
  }

  if (!FAddendums) {
    FAddendumsUnsafe = !Contained(
        u"The addendum settings could not be read; the spell check "
        u"runs without addendums.",
        [&] { CreateAddendums(); });
  }
  if (FAddendums) {
    // A list that did not load whole must not be written back over the user's list file.
    FAddendumsUnsafe = !Contained(
        u"The addendums could not be loaded; the spell check runs "
        u"with the others, and the addendum list is not saved in "
        u"this run.",
        [&] { FAddendums->LoadFromDisk(); });
  }

  Contained(u"The saved word list could not be restored.", [&] {
    F1Confirmed->Clear();
    F1Discarded->Clear();
    const std::filesystem::path folder = FBatchRun ? StateFolderPath() : PrepareStateFolder();
    if (folder.empty()) return;
    TUnknownWordList* list = PersistentList();
    for (const std::u16string& word : ReadWordFile(WordFilePath(folder))) list->Add(word, nullptr);
  });

  F1Speller.reset();
  Contained(u"The spell checker could not be created; no word is checked in this run.",
            [&] { F1Speller = FHooks.CreateSpeller(FAddendums.get()); });
  // An unattended run checks right after its segments: the dictionary loads while they come.
  if (FBatchRun && F1Speller)
    Contained(u"The spell checker could not be prepared.", [&] { F1Speller->LoadAhead(); });

  if (!FBatchRun && !FWindows) {
    Contained(
        u"The review window cannot be shown. This run is checked without it, as an "
        u"unattended run: every unknown word except the saved false alarms is reported, "
        u"and nothing is saved.",
        [&] { FWindows = FHooks.CreateWindows(); });
    if (!FWindows) {
      FBatchRun = true;
      FErrorRelay.emplace();
    }
  }
  if (!FBatchRun) {
    Contained(u"The progress window could not be created.",
              [&] { FWindows->CreateProgressWindow(); });
  }
}

void TDeclareSpeller::LoadSettings(bool aCreateFolder) {
  const std::filesystem::path folder = aCreateFolder ? PrepareStateFolder() : StateFolderPath();
  if (folder.empty()) return;
  const std::optional<TSavedState> state = ReadStateFile(StateFilePath(folder));
  if (!state) return;
  F1Options.WorkingMode = static_cast<TWorkingMode>(state->WorkingMode);
  F1Options.Speller = RestoredOptions(F1Options.Speller, *state);
  F1Layout = state->Layout;
}

void* TDeclareSpeller::ProcessSegment(const TQASegmentInfo& aSegInfo) {
  Contained(u"A segment could not be stored.", [&] {
    const size_t index = FSegmentsSeen++;
    if (!FBatchRun && FWindows && FWindows->UserCancelled()) return;
    while (FMarkerRun + 1 < FMarkerRuns.size() && FMarkerRuns[FMarkerRun + 1].First <= index)
      ++FMarkerRun;
    const char16_t marker =
        FMarkerRun < FMarkerRuns.size() && FMarkerRuns[FMarkerRun].First <= index
            ? FMarkerRuns[FMarkerRun].Marker
            : 0;
    if (!F1Data) F1Data = std::make_unique<TSegmentDataList>();
    F1Data->push_back(std::make_unique<TSegmentData>(aSegInfo, marker));
    if (!FBatchRun && FWindows) FWindows->AddSegment();
    if (FBatchCheck) {
      AddToBatchCheck(*F1Data->back());
    } else if (FBatchRun && !FBatchCheckStarted && F1Data->size() % kLoadPollSegments == 1 &&
               !(F1Speller && F1Speller->LoadingAhead())) {
      // The check starts once the dictionary is there; until then the segments wait for it.
      StartBatchCheck();
    }
  });
  return nullptr;
}

void TDeclareSpeller::StartBatchCheck() {
  FBatchCheckStarted = true;
  try {
    FBatchCheck =
        TBatchCheck::Start(F1Speller.get(), BatchRunOptions(F1Options.Speller), ShowReloadError);
  } catch (...) {
    FBatchCheckFailure = std::current_exception();
    return;
  }
  // The segments stored so far, this one with them.
  for (size_t i = 0; FBatchCheck && i < F1Data->size(); ++i) AddToBatchCheck(*(*F1Data)[i]);
}

void TDeclareSpeller::AddToBatchCheck(const TSegmentData& aSegment) {
  try {
    FBatchCheck->Add(aSegment);
  } catch (...) {
    // A check that missed a segment has no result.
    FBatchCheckFailure = std::current_exception();
    FBatchCheck.reset();
  }
}

void TDeclareSpeller::StopBatchCheck() {
  FBatchCheck.reset();
  FBatchCheckFailure = nullptr;
  FBatchCheckStarted = false;
}

void* TDeclareSpeller::GetFirstResult() {
  FResultsReady = false;
  F1ListCurr = 0;
  F1ObjCurr = 0;
  if (!F1Data) F1Data = std::make_unique<TSegmentDataList>();
  if (!F1Confirmed) F1Confirmed = std::make_unique<TUnknownWordList>();
  if (!F1Discarded) F1Discarded = std::make_unique<TUnknownWordList>();

  int32_t result = 2;
  int32_t unreviewed = 0;
  bool failed = true;  // a result other than OK is a failure unless the user cancelled
  if (FBatchRun) {
    // The run's own outcome only: the saved state of an earlier interactive OK stays in force.
    const bool falseAlarms = F1Options.WorkingMode == TSpellerConfirmModel::wmDiscard;
    if (!FBatchCheckStarted) StartBatchCheck();
    Contained(u"The spell check failed; no result is reported.", [&] {
      if (FBatchCheckFailure) std::rethrow_exception(FBatchCheckFailure);
      if (FBatchCheck) result = FBatchCheck->Finish(falseAlarms, *F1Confirmed, *F1Discarded);
    });
    StopBatchCheck();
  } else {
    if (FWindows && FWindows->UserCancelled()) {
      TellHostOutcome(TRunOutcome::Cancelled);
      return nullptr;
    }
    Contained(u"The review failed; no result is reported and the settings are not saved.", [&] {
      if (!FWindows) return;
      // The review window shows where each segment stands when the host says so.
      F1Places = ReadHostPlaces();
      for (std::size_t i = 0; i < F1Data->size(); ++i) (*F1Data)[i]->SetPlace(F1Places.At(i));
      std::optional<TWindowLayout> closedLayout;
      result = FWindows->Execute(F1Options, *F1Data, *F1Confirmed, *F1Discarded, F1Speller,
                                 unreviewed, F1Layout, closedLayout);
      if (closedLayout) {
        F1Layout = *closedLayout;
        FLayoutClosed = true;
      }
      // Without a usable checker the review returns as a cancel does, having checked nothing.
      failed = !F1Speller || !F1Speller->Enabled();
    });
    F1ModalResult = result;
  }
  if (result != 1) TellHostOutcome(failed ? TRunOutcome::Failed : TRunOutcome::Cancelled);
  // Real Misspellings mode reports only the words moved to the right: the host says what the
  // review left aside, so that an OK without moves does not read as a clean file.
  if (result == 1 && !FBatchRun && F1Options.WorkingMode == TSpellerConfirmModel::wmAccept)
    TellHostUnreviewed(unreviewed);

  void* first = nullptr;
  if (result == 1) {
    F1ResultOpt.StructVersion = 0;
    F1ResultOpt.Sorted = kQATrue;
    F1ResultOpt.Groupable = kQATrue;
    F1Result.Options = &F1ResultOpt;
    FResultsReady = true;
    first = GetNextResult();
  }
  if (!FBatchRun) {
    Contained(u"The progress window could not be closed.", [&] {
      if (FWindows) FWindows->FreeProgressWindow();
    });
    // Addendum changes made in the review window persist whatever its outcome.
    SaveAddendums();
  }
  return first;
}

void* TDeclareSpeller::GetNextResult() {
  if (!FResultsReady || !F1Confirmed) return nullptr;
  // A word without instances gives no result.
  while (F1ListCurr < F1Confirmed->Count() &&
         F1Confirmed->GetUnknownWord(F1ListCurr)->Data().empty())
    ++F1ListCurr;
  if (F1ListCurr >= F1Confirmed->Count()) return nullptr;
  const TUnknownWord* word = F1Confirmed->GetUnknownWord(F1ListCurr);
  const TSegmentData* segment = word->Data()[F1ObjCurr];
  F1Result.Text = F1Confirmed->GetText(F1ListCurr).c_str();
  F1Result.SegId = segment ? segment->Id() : nullptr;
  if (++F1ObjCurr >= static_cast<int32_t>(word->Data().size())) {
    F1ObjCurr = 0;
    ++F1ListCurr;
  }
  return &F1Result;
}

void TDeclareSpeller::SaveAddendums() {
  if (!FAddendums || FAddendumsUnsafe) return;
  Contained(u"The addendums could not be saved.", [&] { FAddendums->SaveToDisk(); });
}

void TDeclareSpeller::SaveSettings() {
  // Each file on its own: a failure with one never stops the next.
  const std::filesystem::path folder = PrepareStateFolder();
  if (!folder.empty())
    WriteStateFile(StateFilePath(folder), static_cast<uint8_t>(F1Options.WorkingMode),
                   OptionsToInteger(F1Options.Speller), F1Layout);
  SaveAddendums();
  if (folder.empty()) return;
  Contained(u"The word list could not be saved.", [&] {
    std::vector<std::u16string> texts;
    if (const TUnknownWordList* list = PersistentList()) {
      texts.reserve(list->Count());
      for (int32_t i = 0; i < list->Count(); ++i) texts.push_back(list->GetUnknownWord(i)->Text());
    }
    WriteWordFile(WordFilePath(folder), texts);
  });
}

void TDeclareSpeller::SaveLayout() {
  const std::filesystem::path folder = PrepareStateFolder();
  if (folder.empty()) return;
  // Mode and options as this run restored them: a review left without OK changed neither.
  WriteStateLayout(StateFilePath(folder), F1Layout, static_cast<uint8_t>(F1Options.WorkingMode),
                   OptionsToInteger(F1Options.Speller));
}

void TDeclareSpeller::ProcessEnd() {
  if (!FBatchRun && F1ModalResult == 1) {
    Contained(u"The settings could not be saved.", [&] { SaveSettings(); });
  } else if (!FBatchRun && FLayoutClosed) {
    Contained(u"The window layout could not be saved.", [&] { SaveLayout(); });
  }
  ReleaseRun();
}

void TDeclareSpeller::ReleaseRun() {
  StopBatchCheck();
  FResultsReady = false;
  FLayoutClosed = false;
  FErrorRelay.reset();
  if (FWindows) {
    // The windows, and the application object the plug-in may have made for them, live for one
    // run only: at the process's exit the toolkit's own globals may already be gone.
    Contained(u"The progress window could not be closed.", [&] {
      FWindows->FreeProgressWindow();
      FWindows.reset();
    });
    FWindows.reset();
  }
  // The result texts point into these lists: they end here.
  F1Discarded.reset();
  F1Confirmed.reset();
  if (FFreeing.valid()) FFreeing.wait();
  // A host that asks for the checker's memory back needs it for its work after the run (the
  // suggestions' dictionaries): then the segments go before ProcessEnd returns too.
  const bool memoryAsked = FBatchRun && FreeCheckerRequested();
  if (F1Data && F1Data->size() >= kFreeAsideSegments && !memoryAsked) {
    FFreeing = Start([data = std::move(F1Data)]() mutable { data.reset(); });
  }
  F1Data.reset();
  F1Places = {};
  if (memoryAsked) F1Speller.reset();
}

}  // namespace vettra
