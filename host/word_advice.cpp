#include "host/word_advice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

#include "base/parallel.h"
#include "engine/hun_spell.h"
#include "host/suggestion_cache.h"
#include "platform/folders.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

// Hunspell takes tens of milliseconds a word, so even a few words are worth a thread of their
// own, with a dictionary of its own (about 10 MiB, loaded side by side).
constexpr size_t kWordsPerThread = 4;
// Hunspell's suggest on the bg_BG dictionary, a word on one thread (about as long as loading
// the dictionary takes).
constexpr double kSecondsPerWord = 0.06;

// Hunspell's suggestions for each of aWords, shared out among threads with a dictionary each.
void SuggestInto(const std::vector<std::pair<const std::u16string*, TWordAdvice*>>& words,
                 const std::filesystem::path& aDictFolder, double aCheckSeconds,
                 size_t aInputBytes) {
  // The first dictionary loads the process's wrapper library; the others then load side by
  // side, each on the thread that asks it, as many as the memory budget has room for.
  const std::u16string folder = platform::FromPath(aDictFolder);
  const std::u16string library = platform::FromPath(aDictFolder / "libhunspell.so");
  const size_t before = platform::ResidentBytes();
  auto first = std::make_unique<THunSpell>(u"bg_BG", folder, library);
  if (!first->Load()) return;  // the binding has said why, once
  const size_t resident = platform::ResidentBytes();
  size_t threads = SuggestionThreads(words.size(), aCheckSeconds, AvailableCores());
  if (aInputBytes > 0 && before > 0 && resident > before) {
    const size_t dictionary = resident - before;
    threads = ThreadsWithin(threads, 5 * aInputBytes + dictionary, resident, dictionary);
  }
  std::vector<std::unique_ptr<THunSpell>> dicts(threads);
  dicts[0] = std::move(first);
  auto suggest = [&](size_t t) {
    if (!dicts[t]) dicts[t] = std::make_unique<THunSpell>(u"bg_BG", folder, library);
    THunSpell& dict = *dicts[t];
    THunSpell::TStringArray found;
    for (size_t i = t; i < words.size(); i += threads) {
      const std::u16string& word = *words[i].first;
      TWordAdvice& entry = *words[i].second;
      dict.GetSuggestions(word, found);
      if (!entry.LatinLetters.empty()) {
        const std::u16string cyrillic = CyrillicSpelling(word);
        if (!cyrillic.empty() && dict.Check(cyrillic)) {
          std::erase(found, cyrillic);
          found.insert(found.begin(), cyrillic);
        }
      }
      if (found.size() > kMaxSuggestions) found.resize(kMaxSuggestions);
      entry.Suggestions = found;
    }
  };
  std::vector<std::future<void>> others;
  for (size_t t = 1; t < threads; ++t) others.push_back(Start([&, t] { suggest(t); }));
  suggest(0);
  for (std::future<void>& other : others) other.get();
}

}  // namespace

void NoteMixedScripts(std::u16string_view aWord, TWordAdvice& aAdvice) {
  aAdvice.LatinLetters.clear();
  aAdvice.LatinPositions.clear();
  for (size_t i : LatinLettersOfMixedWord(aWord)) {
    aAdvice.LatinLetters.push_back(aWord[i]);
    aAdvice.LatinPositions.push_back(i + 1);
  }
}

std::string MixedScriptNote(const TWordAdvice& aAdvice) {
  if (aAdvice.LatinLetters.empty()) return {};
  std::string note = "Latin letters:";
  for (size_t i = 0; i < aAdvice.LatinLetters.size(); ++i) {
    note += (i ? ", " : " ") + platform::Utf16ToUtf8(aAdvice.LatinLetters.substr(i, 1)) + " (" +
            std::to_string(aAdvice.LatinPositions[i]) + ")";
  }
  return note;
}

size_t ThreadsWithin(size_t aWanted, size_t aBudget, size_t aResident, size_t aDictionary) {
  const size_t room = aBudget > aResident ? (aBudget - aResident) / aDictionary : 0;
  return std::clamp<size_t>(room + 1, 1, std::max<size_t>(aWanted, 1));
}

size_t SuggestionThreads(size_t aWords, double aCheckSeconds, size_t aCores) {
  // Half the check's time leaves room for a machine that others share.
  const double budget = std::max(aCheckSeconds / 2, kSecondsPerWord);
  const auto forTime = static_cast<size_t>(std::ceil(aWords * kSecondsPerWord / budget));
  return std::clamp<size_t>(std::min(forTime, aWords / kWordsPerThread), 1,
                            std::max<size_t>(aCores, 1));
}

std::vector<std::filesystem::path> SuggestionSourceFiles(const std::filesystem::path& aDictFolder) {
  const std::filesystem::path wrapper = aDictFolder / "libhunspell.so";
  std::vector<std::filesystem::path> files = {aDictFolder / "bg_BG.aff", aDictFolder / "bg_BG.dic",
                                              aDictFolder / "bg_BG.vtsw", wrapper};
  // A wrapper that cannot be loaded gives no suggestions anyway; one with Hunspell built in is
  // its own identity.
  std::string error;
  const auto library = platform::DynamicLibrary::Open(wrapper, error);
  const std::filesystem::path hunspell =
      library ? library->FileOfSymbol("Hunspell_create") : std::filesystem::path();
  std::error_code same;
  if (!hunspell.empty() && !std::filesystem::equivalent(hunspell, wrapper, same))
    files.push_back(hunspell);
  return files;
}

TAdvice AdviseWords(const std::vector<std::u16string>& aWords, const TAdviceOptions& aOptions) {
  TAdvice advice;
  advice.reserve(aWords.size());
  // Each distinct word once; the map's entries stay where they are while it grows.
  std::vector<std::pair<const std::u16string*, TWordAdvice*>> words;
  for (const std::u16string& word : aWords) {
    auto [entry, added] = advice.try_emplace(word);
    if (!added) continue;
    NoteMixedScripts(word, entry->second);
    words.emplace_back(&entry->first, &entry->second);
  }
  if (!aOptions.Suggest || words.empty()) return advice;

  // A plug-in that brings no bg_BG dictionary gives a report without suggestions.
  const std::filesystem::path& dictFolder = aOptions.DictFolder;
  std::error_code error;
  for (const char* name : {"libhunspell.so", "bg_BG.aff", "bg_BG.dic"})
    if (!std::filesystem::is_regular_file(dictFolder / name, error)) return advice;

  std::optional<TSuggestionCache> cache;
  if (!aOptions.CacheFile.empty())
    cache.emplace(aOptions.CacheFile, FilesIdentity(SuggestionSourceFiles(dictFolder)));
  if (cache) {
    std::erase_if(words, [&](const auto& aWord) {
      const std::vector<std::u16string>* known = cache->Find(*aWord.first);
      if (known) aWord.second->Suggestions = *known;
      return known != nullptr;
    });
  }
  if (!words.empty()) SuggestInto(words, dictFolder, aOptions.CheckSeconds, aOptions.InputBytes);
  if (!cache) return advice;
  for (const auto& [word, entry] : words) cache->Put(*word, entry->Suggestions);
  try {
    cache->Save();
  } catch (const std::exception& failure) {
    if (aOptions.Warn)
      aOptions.Warn("the suggestions are not remembered for the next run: " +
                    std::string(failure.what()));
  }
  return advice;
}

}  // namespace vettra::host
