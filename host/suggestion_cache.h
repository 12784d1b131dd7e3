#pragma once

// Hunspell's suggestions for a word, remembered between runs: they cost tens of milliseconds a
// word and are the same for the same word and dictionary. One file per user,
// $XDG_CACHE_HOME/vettra/suggestions.cache, holding the entries of every dictionary the user
// has run with, each keyed by the identity of its files and the word, at most kMaxEntries of
// them (the least recently used go first).
//
// Several runs may share the file: it is only ever replaced whole (the one atomic writer), and a
// run merges what it learnt into what is there at that moment, under a lock. A file that is
// damaged, cut short or of another format is ignored and written anew; nothing of it is trusted.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vettra::host {

// The identity of the files the suggestions come from: for each file its size, its modification
// time in nanoseconds and an FNV-1a hash of its first 64 KiB, with the file's place in the list;
// a file that cannot be read counts as missing.
uint64_t FilesIdentity(const std::vector<std::filesystem::path>& aFiles);

class TSuggestionCache {
 public:
  static constexpr size_t kMaxEntries = 20000;

  // $XDG_CACHE_HOME/vettra/suggestions.cache; empty when the user has no cache folder.
  static std::filesystem::path DefaultFile();

  // The entries of aFile for the dictionary aDictionary (a FilesIdentity); aFile need not exist.
  TSuggestionCache(std::filesystem::path aFile, uint64_t aDictionary,
                   size_t aMaxEntries = kMaxEntries);

  // Null when the word is not known; a hit counts as a use.
  const std::vector<std::u16string>* Find(const std::u16string& aWord);
  void Put(const std::u16string& aWord, std::vector<std::u16string> aSuggestions);

  // Merges this run's entries and uses into the file as it is now and replaces it. Throws
  // ENorlith when the folder or the file cannot be written.
  void Save();

  // Whether the file was there and whole when it was read.
  bool LoadedWhole() const { return FLoadedWhole; }

  // The file's contents for tests: its entries, or none when it is damaged.
  struct TEntry {
    uint64_t Dictionary = 0;
    uint64_t LastUsed = 0;  // nanoseconds since the epoch
    std::string Word;       // UTF-8
    std::vector<std::string> Suggestions;
  };
  static bool Parse(std::string_view aBytes, std::vector<TEntry>& aEntries);
  static std::string Serialize(const std::vector<TEntry>& aEntries);

 private:
  struct TKnown {
    std::vector<std::u16string> Suggestions;
    uint64_t LastUsed = 0;
    bool Changed = false;  // new in this run, or its use is newer than the file says
  };

  std::filesystem::path FFile;
  uint64_t FDictionary;
  size_t FMaxEntries;
  bool FLoadedWhole = false;
  uint64_t FNow;
  std::unordered_map<std::u16string, TKnown> FKnown;  // this dictionary's entries
};

}  // namespace vettra::host
