#pragma once

// What the report says about a reported word beyond where it stands: Hunspell's suggestions and,
// for a word that mixes Cyrillic and Latin letters (a classic typing error), which letters are
// Latin.

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scripts.h"

namespace vettra::host {

struct TWordAdvice {
  std::vector<std::u16string> Suggestions;  // at most kMaxSuggestions, best first
  std::u16string LatinLetters;  // the Latin letters of a mixed-script word, in order; else empty
  std::vector<size_t> LatinPositions;  // their 1-based character positions
};
using TAdvice = std::unordered_map<std::u16string, TWordAdvice>;

inline constexpr size_t kMaxSuggestions = 5;

// The Latin letters of a word that mixes them with Cyrillic ones (none for a word of one script).
void NoteMixedScripts(std::u16string_view aWord, TWordAdvice& aAdvice);
// "Latin letters: a (9)" for a mixed-script word, each letter with its position; else empty.
std::string MixedScriptNote(const TWordAdvice& aAdvice);

// How many threads (each loading a dictionary of its own, about 10 MiB) the suggestions for
// aWords distinct words get: enough to finish in about half the time the check took
// (aCheckSeconds), at least a few words each, and no more than aCores.
size_t SuggestionThreads(size_t aWords, double aCheckSeconds, size_t aCores);
// Of aWanted threads, as many as aBudget bytes hold when aResident are in use with one
// dictionary of aDictionary bytes loaded and each further thread loads one more; at least one.
size_t ThreadsWithin(size_t aWanted, size_t aBudget, size_t aResident, size_t aDictionary);

struct TAdviceOptions {
  bool Suggest = true;
  std::filesystem::path DictFolder;  // the bg_BG dictionary and the wrapper library
  double CheckSeconds = 0;           // how long the check took
  // The size of the run's input files. Further suggestion threads, each with a dictionary,
  // start only while the process stays within five times it plus one dictionary; 0: no bound.
  size_t InputBytes = 0;
  // Suggestions remembered between runs (TSuggestionCache); empty: none are.
  std::filesystem::path CacheFile;
  // Told when the cache cannot be written; the run goes on.
  std::function<void(const std::string&)> Warn;
};

// The files whose identity the remembered suggestions are keyed by: the dictionary, the special
// words and the wrapper library in aDictFolder, and the Hunspell library the wrapper loads (the
// system's, which an upgrade replaces under an unchanged wrapper).
std::vector<std::filesystem::path> SuggestionSourceFiles(const std::filesystem::path& aDictFolder);

// Advice for each distinct word: the mixed-script note always; with Suggest, up to five of
// Hunspell's suggestions from the bg_BG dictionary in DictFolder (wrapper library included),
// the all-Cyrillic spelling first when the dictionary knows it. Words the cache knows for these
// dictionary files are taken from it; the others are shared out among several threads, each with
// a dictionary of its own, as many as SuggestionThreads gives for the time the check took and the
// processors this process may run on, and remembered.
TAdvice AdviseWords(const std::vector<std::u16string>& aWords, const TAdviceOptions& aOptions);

}  // namespace vettra::host
