/*
 * Reads the environment variables that steer an unattended run and carries out its spell check
 * without windows. The environment is read anew at each call and no result is kept. A check goes
 * through Start, which readies the checker and opens a run, then Add for the segments, then
 * Finish, which gathers the unknown words and splits them into confirmed words and false alarms.
 * RunBatchReview takes these steps in one go for segments that are already stored.
 */
#include "plugin/batch_review.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

#include "base/norlith_error.h"
#include "engine/addendum_files.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace vettra {

bool BatchReviewRequested() {
  const char* value = std::getenv(kReviewModeVariable);
  return value && std::strcmp(value, kReviewModeBatch) == 0;
}

bool FreeCheckerRequested() {
  const char* value = std::getenv(kFreeCheckerVariable);
  return value && std::strcmp(value, "1") == 0;
}

bool BatchUsesSavedState() {
  const char* value = std::getenv(kSavedStateVariable);
  // Unset counts as yes: only the exact text "0" leaves the saved state out.
  return !value || std::strcmp(value, "0") != 0;
}

namespace {

// Unset, empty or followed by other characters, as in "12x", the value gives 0, which changes no
// option.
uint32_t OptionBitsOf(const char* aVariable) {
  const char* value = std::getenv(aVariable);
  if (!value || !*value) return 0;
  char* end = nullptr;
  const unsigned long bits = std::strtoul(value, &end, 10);
  return *end == '\0' ? static_cast<uint32_t>(bits) : 0;
}

}  // namespace

TVtSpellerOptions BatchRunOptions(TVtSpellerOptions aSaved) {
  const uint32_t on = OptionBitsOf(kExcludeOptionsVariable);
  const uint32_t off = OptionBitsOf(kIncludeOptionsVariable);
  // The bits to turn off are applied last, so they win over both others: saved 1, on 6 and off 2
  // give 7, then 5.
  return TVtSpellerOptions::FromBits((aSaved.Bits() | on) & ~off);
}

std::vector<std::u16string> BatchSetupProblems() {
  std::vector<std::u16string> problems;
  const platform::SettingsStore settings(platform::SettingsHive::CurrentUser);
  if (settings.Damaged()) {
    // A file that is none was named already when it was first passed over.
    if (settings.NotASettingsFile()) return problems;
    problems.push_back(u"The settings file " + platform::FromPath(settings.File()) +
                       u" cannot be read; the check runs without its addendum folder.");
    return problems;
  }
  std::optional<std::u16string> folder;
  try {
    folder = settings.ReadString(TNxAddendumFilesList::kSettingsKey,
                                 TNxAddendumFilesList::kSettingsValue);
  } catch (const std::exception&) {
    return problems;  // a value of another type: the addendum list says so itself
  }
  // With an error code is_directory does not throw; a folder that cannot be queried counts as
  // missing.
  std::error_code error;
  if (folder && !folder->empty() &&
      !std::filesystem::is_directory(platform::ToPath(*folder), error)) {
    problems.push_back(u"The addendum folder " + *folder +
                       u" does not exist; the check runs without addendums.");
  }
  return problems;
}

std::vector<std::u16string> BatchProjectWordFiles() {
  std::vector<std::u16string> files;
  const char* value = std::getenv(kProjectWordsVariable);
  if (!value) return files;
  std::string_view rest(value);
  while (!rest.empty()) {
    // Without a further line break find gives npos, which min cuts to the rest's length, so the
    // last path needs no line break. Empty lines are skipped: "a\n\nb" gives a and b.
    const size_t end = std::min(rest.find('\n'), rest.size());
    if (end > 0) files.push_back(platform::Utf8ToUtf16(rest.substr(0, end)));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return files;
}

std::vector<TMarkerRun> AcceleratorMarkerRuns() {
  std::vector<TMarkerRun> runs;
  const char* value = std::getenv(kAcceleratorMarkersVariable);
  if (!value) return runs;
  std::string_view rest(value);
  while (!rest.empty()) {
    const size_t end = std::min(rest.find(';'), rest.size());
    // strtoull needs a terminating zero, which a piece of the view does not have, hence the copy.
    const std::string pair(rest.substr(0, end));
    // Moved on before the checks, so that a pair left out by continue is not read again.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    char* after = nullptr;
    const unsigned long long first = std::strtoull(pair.c_str(), &after, 10);
    if (after == pair.c_str() || *after != ':') continue;
    const char* code = after + 1;
    const unsigned long marker = std::strtoul(code, &after, 10);
    if (after == code || *after != '\0' || marker > 0xFFFF) continue;
    // ProcessSegment only steps forward through the runs, so a start that does not rise is
    // dropped: "0:38;5:126;3:95" keeps the runs from 0 and 5.
    if (!runs.empty() && first <= runs.back().First) continue;
    runs.push_back({static_cast<size_t>(first), static_cast<char16_t>(marker)});
  }
  return runs;
}

std::unique_ptr<TBatchCheck> TBatchCheck::Start(
    IVtSpeller* aSpeller, TVtSpellerOptions aOptions,
    const std::function<void(const std::exception&)>& aReloadFailed) {
  if (!aSpeller || !aSpeller->Enabled()) return nullptr;
  if (std::u16string problem = aSpeller->DictionaryProblem(); !problem.empty())
    throw ENorlith(platform::Utf16ToUtf8(problem));
  try {
    aSpeller->ReloadSpecialWords();
  } catch (const std::exception& error) {
    if (!aReloadFailed) throw;
    aReloadFailed(error);
  }
  return std::unique_ptr<TBatchCheck>(new TBatchCheck(aSpeller->StartCheck(aOptions)));
}

int32_t TBatchCheck::Finish(bool aFalseAlarms, TUnknownWordList& aConfirmed,
                            TUnknownWordList& aDiscarded) {
  TUnknownWordList pending;
  // The words go to a list of their own first: if the run throws here, the caller's two lists are
  // still as they were.
  FRun->Finish([&pending](const TSegmentData& aSegment, const std::u16string& aWord) {
    pending.Add(aWord, &aSegment);
  });

  // The texts are copied before aDiscarded is cleared, since that list is both input and output.
  // Without aFalseAlarms the set stays empty and every word is confirmed.
  std::unordered_set<std::u16string> falseAlarms;
  if (aFalseAlarms) {
    for (int32_t i = 0; i < aDiscarded.Count(); ++i)
      falseAlarms.insert(aDiscarded.GetUnknownWord(i)->Text());
  }

  aConfirmed.Clear();
  aDiscarded.Clear();
  // From the last index down, taking a word out does not shift those still to come.
  for (int32_t i = pending.Count() - 1; i >= 0; --i) {
    std::unique_ptr<TUnknownWord> word = pending.Extract(i);
    TUnknownWordList& target = falseAlarms.count(word->Text()) ? aDiscarded : aConfirmed;
    // Keys of one list are unique, so the receiving list always takes the word.
    (void)target.Add(std::move(word));
  }
  return 1;
}

int32_t RunBatchReview(bool aFalseAlarms, TVtSpellerOptions aOptions,
                       const TSegmentStore& aSegments, TUnknownWordList& aConfirmed,
                       TUnknownWordList& aDiscarded, IVtSpeller* aSpeller,
                       const std::function<void(const std::exception&)>& aReloadFailed) {
  const std::unique_ptr<TBatchCheck> check = TBatchCheck::Start(aSpeller, aOptions, aReloadFailed);
  if (!check) return 2;
  for (const auto& segment : aSegments) check->Add(*segment);
  return check->Finish(aFalseAlarms, aConfirmed, aDiscarded);
}

}  // namespace vettra
