#pragma once

// An owning collection of unknown words, one per key, kept in ascending order of the user's
// locale collation (case-sensitive). Positions are 0-based.
//
// Keys are compared through their collation sort keys, computed once per entry. The order is
// held in chunks of bounded size, so a new key never shifts the whole list, and a position is
// found in O(log n); a key above the last one is appended without a search. Two flat hashed
// indexes (exact key text, sort key) make the lookup of a known key O(1), which is what adding
// a million occurrences mostly does. Entries lie in blocks, not one allocation each.
//
// The list stays sorted during a bulk insert too, so lookups are always exact; the bulk
// brackets only keep their nesting depth.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/flat_text_index.h"
#include "model/segment_data.h"
#include "model/unknown_word.h"

namespace vettra {

class TUnknownWordList {
 public:
  TUnknownWordList();
  // Frees all words, never the segments.
  virtual ~TUnknownWordList();

  TUnknownWordList(const TUnknownWordList&) = delete;
  TUnknownWordList& operator=(const TUnknownWordList&) = delete;

  // One occurrence of aWord in aSegmentData (which may be null). Words whose spellings share a
  // key merge; once two spellings have met, the word shows its key. Returns the word.
  TUnknownWord* Add(const std::u16string& aWord, const TSegmentData* aSegmentData);

  // Inserts the word under its key. When the key is already present the list is not changed
  // and the word is handed back to the caller; otherwise the list owns it and null is returned.
  [[nodiscard]] std::unique_ptr<TUnknownWord> Add(std::unique_ptr<TUnknownWord> aUnknownWord);

  // aWord is taken as the key as it is (no KeyOf). True with the entry's position, or false with
  // the position where that key would be inserted.
  bool Find(std::u16string_view aWord, int32_t& aIndex) const;

  // The key at aIndex (not the display text).
  const std::u16string& GetText(int32_t aIndex) const;
  TUnknownWord* GetUnknownWord(int32_t aIndex) const;

  int32_t Count() const { return FCount; }

  // Removes the entry and frees its word.
  void Delete(int32_t aIndex);
  // Find(aWord) and, when found, Delete at that position (no KeyOf). True when one was deleted.
  bool Delete(std::u16string_view aWord);

  // Removes the entry and hands its word to the caller.
  std::unique_ptr<TUnknownWord> Extract(int32_t aIndex);

  // A word on its way from one list to another with the key and sort key the list held for it,
  // so that the receiving list computes neither again (sort keys are the same in every list of
  // one process). Valid only as ExtractAll hands it out.
  struct THandOver {
    std::unique_ptr<TUnknownWord> Word;
    std::u16string Key;
    std::string SortKey;
    uint64_t KeyHash = 0;
    uint64_t SortKeyHash = 0;
  };
  // Every entry in list order, emptying the list; O(n).
  std::vector<THandOver> ExtractAll();
  // Adds each entry as Add(std::move(entry.Word)) would, in the given order, and hands back the
  // words whose key was present already, in that order. Entries in ascending order that all
  // come after the list's last key are appended without a search.
  [[nodiscard]] std::vector<std::unique_ptr<TUnknownWord>> AddAll(std::vector<THandOver> aEntries);

  void Clear();

  // Nested brackets around a batch of adds. An EndBulkInsert without its BeginBulkInsert only
  // makes the depth negative; the next BeginBulkInsert starts again from 0.
  void BeginBulkInsert();
  void EndBulkInsert();
  int32_t BulkInsertCount() const { return FBulkInsertCount; }

 private:
  struct TEntry {
    std::u16string Key;
    std::string SortKey;
    std::unique_ptr<TUnknownWord> Word;
    uint64_t KeyHash = 0;
    uint64_t SortKeyHash = 0;
    uint32_t Id = 0;  // the entry's place in the indexes
  };
  using TChunk = std::vector<TEntry*>;
  struct TPlace {
    std::size_t Chunk;
    std::size_t Offset;
  };

  // First place whose sort key is not below aSortKey; Chunk == FChunks.size() at the end.
  TPlace LowerBound(std::string_view aSortKey) const;
  TPlace PlaceOf(int32_t aIndex) const;
  int32_t IndexOf(TPlace aPlace) const;
  TEntry* EntryOf(int64_t aId) const;
  TEntry* FindByKey(std::u16string_view aKey, uint64_t aHash) const;
  TEntry* FindBySortKey(std::string_view aSortKey, uint64_t aHash) const;
  // Takes a free entry of the pool; Release gives it back (its word freed or handed over).
  TEntry* NewEntry();
  void Release(TEntry* aEntry);
  // A pool entry for a word not in the list yet, with its keys, put at its sorted place and
  // into the indexes.
  TEntry* Insert(THandOver aNew);
  // Takes the entry at aIndex out of the order and the indexes.
  TEntry* Remove(int32_t aIndex);
  // FStarts is brought up to date lazily: inserts at the end of a long list stay O(1).
  void StartsChangedAfter(std::size_t aChunk);
  void UpdateStarts() const;

  int32_t FBulkInsertCount = 0;
  int32_t FCount = 0;
  std::vector<TChunk> FChunks;
  mutable std::vector<int32_t> FStarts;  // position of the first entry of each chunk
  mutable std::size_t FStartsValid = 0;  // FStarts[0..FStartsValid) are right
  mutable std::size_t FLastChunk = 0;
  std::vector<std::unique_ptr<TEntry[]>> FBlocks;  // the entry pool
  std::vector<uint32_t> FFree;                     // ids of free pool entries
  TFlatTextIndex<char16_t> FByKey;                 // views into TEntry::Key
  TFlatTextIndex<char> FBySortKey;                 // views into TEntry::SortKey
};

}  // namespace vettra
