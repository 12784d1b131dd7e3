#pragma once

// An owning collection of unknown words, one per key, kept in ascending order of the user's
// locale collation (case-sensitive). Positions are 0-based.
//
// Keys are compared through their collation sort keys, computed once per entry. The order is
// held in chunks of bounded size, so a new key never shifts the whole list, and a position is
// found in O(log n). Two hashed indexes (exact key text, sort key) make the lookup of a known
// key O(1), which is what adding a million occurrences mostly does.
//
// The list stays sorted during a bulk insert too, so lookups are always exact; the bulk
// brackets only keep their nesting depth.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  };
  using TChunk = std::vector<std::unique_ptr<TEntry>>;
  struct TPlace {
    std::size_t Chunk;
    std::size_t Offset;
  };

  // First place whose sort key is not below aSortKey; Chunk == FChunks.size() at the end.
  TPlace LowerBound(std::string_view aSortKey) const;
  TPlace PlaceOf(int32_t aIndex) const;
  int32_t IndexOf(TPlace aPlace) const;
  TEntry* Insert(std::u16string aKey, std::string aSortKey, std::unique_ptr<TUnknownWord> aWord);
  std::unique_ptr<TEntry> Remove(int32_t aIndex);
  void UpdateStarts(std::size_t aFromChunk);

  int32_t FBulkInsertCount = 0;
  int32_t FCount = 0;
  std::vector<TChunk> FChunks;
  std::vector<int32_t> FStarts;  // position of the first entry of each chunk
  mutable std::size_t FLastChunk = 0;
  std::unordered_map<std::u16string_view, TEntry*> FByKey;   // views into TEntry::Key
  std::unordered_map<std::string_view, TEntry*> FBySortKey;  // views into TEntry::SortKey
};

}  // namespace vettra
