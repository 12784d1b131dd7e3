#pragma once

// The two lists of the review: the left-hand list of unknown words in display order, and the
// right-hand list of words the user set aside, kept in case-insensitive order. Neither owns its
// words. Both answer positions, ranks and lookups by text in O(log n) (Fenwick trees over
// slots or chunks, and hashed text indexes), so that moving tens of thousands of words between
// them stays n log n.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/flat_text_index.h"
#include "model/unknown_word.h"

namespace vettra {

// Words in display order: appended at the end, removed anywhere, reordered by a sort. Each
// word may carry the ordering key it has in the right-hand list, so that a word moving between
// the lists is folded once.
class TUnknownWordSortedList {
 public:
  struct TItem {
    TUnknownWord* Word;
    std::string Fold;       // empty until first needed
    uint64_t TextHash = 0;  // TextHashOf the text; 0 until first needed
  };

  TUnknownWordSortedList();
  ~TUnknownWordSortedList();
  TUnknownWordSortedList(const TUnknownWordSortedList&) = delete;
  TUnknownWordSortedList& operator=(const TUnknownWordSortedList&) = delete;

  int32_t Count() const { return FCount; }
  // The word at a position; the position must be valid.
  TUnknownWord* Items(int32_t aIndex) const;
  TUnknownWord* operator[](int32_t aIndex) const { return Items(aIndex); }
  // The word's right-hand ordering key (TExcludedList::FoldKey), computed on first use.
  const std::string& FoldAt(int32_t aIndex);

  // Appends the word (which must not be in the list already) and returns its position.
  int32_t Add(TUnknownWord* aWord, std::string aFold = {}, uint64_t aTextHash = 0);
  void Delete(int32_t aIndex);
  // Removes the word at a position and hands it over with its key.
  TItem TakeAt(int32_t aIndex);
  void Clear();

  // Position of the first word whose text equals aText exactly (case-sensitive), or -1. A
  // word's text must not change while the word is in the list (the texts of a run's words
  // never do).
  int32_t IndexOfText(std::u16string_view aText) const;
  int32_t IndexOfText(std::u16string_view aText, uint64_t aTextHash) const;
  // IndexOfText(aText) >= 0, without computing the position.
  bool ContainsText(std::u16string_view aText) const;
  // The same with the text's hash (TextHashOf) computed by the caller, who may have asked for
  // its slot early with PrefetchText when looking up many texts in a row.
  bool ContainsText(std::u16string_view aText, uint64_t aTextHash) const;
  void PrefetchText(uint64_t aTextHash) const { FByText.Prefetch(aTextHash); }
  static uint64_t TextHashOf(std::u16string_view aText) {
    return TFlatTextIndex<char16_t>::HashOf(aText);
  }

  // The words in order.
  std::vector<TUnknownWord*> ToVector() const;
  // Replaces the order by aWords (the same words in a new order, or others).
  void Assign(const std::vector<TUnknownWord*>& aWords);
  // The items in order, emptying the list; PutItems fills it again, for a new order.
  std::vector<TItem> TakeItems();
  void PutItems(std::vector<TItem> aItems);

 private:
  // Items stand in slots in display order; a removed item leaves an empty slot behind, and a
  // Fenwick tree over the slots' occupancy turns positions into slots and back in O(log n).
  // Empty slots are squeezed out once they outnumber the items.
  int32_t SlotOf(int32_t aIndex) const;
  int32_t IndexOfSlot(int32_t aSlot) const;
  void FenwickAdd(int32_t aSlot, int32_t aDelta);
  void Compact();

  std::vector<TItem> FSlots;
  std::vector<uint8_t> FUsed;
  std::vector<int32_t> FFenwick;
  int32_t FCount = 0;
  TFlatTextIndex<char16_t> FByText;  // text -> slot
};

// The right-hand list: entries of a text and its word, sorted so that texts equal ignoring case
// stand together (by the user's collation of the lower-case text); a new entry goes after the
// entries equal to it, so equals keep the order in which they came.
class TExcludedList {
 public:
  TExcludedList();
  ~TExcludedList();
  TExcludedList(const TExcludedList&) = delete;
  TExcludedList& operator=(const TExcludedList&) = delete;

  int32_t Count() const { return FCount; }
  const std::u16string& Text(int32_t aIndex) const;
  TUnknownWord* Word(int32_t aIndex) const;
  const std::string& Fold(int32_t aIndex) const;
  // Removes the entry at a position and hands it over with its key.
  struct TTaken {
    std::u16string Text;
    TUnknownWord* Word;
    std::string Fold;
    uint64_t TextHash = 0;  // carried for the left list; 0 when unknown
  };
  TTaken TakeAt(int32_t aIndex);
  // All entries in order, emptying the list.
  std::vector<TTaken> TakeAll();

  // The position that Add would give an entry with this text.
  int32_t InsertPosition(std::u16string_view aText) const;
  // Adds the entry at its sorted place and returns that place.
  int32_t Add(std::u16string aText, TUnknownWord* aWord);
  // The same with the text's FoldKey computed by the caller, who needs the place first.
  int32_t InsertPositionOfFold(const std::string& aFold) const;
  int32_t AddWithFold(std::string aFold, std::u16string aText, TUnknownWord* aWord,
                      uint64_t aTextHash = 0);
  // AddWithFold of every entry in the given order (their Folds set), with one sort instead of
  // a search per entry.
  void AddAll(std::vector<TTaken> aEntries);
  void Delete(int32_t aIndex);
  void Clear();

  // The first entry equal to aText ignoring case, or -1.
  int32_t FindIgnoringCase(std::u16string_view aText) const;
  int32_t FindIgnoringCaseOfFold(const std::string& aFold) const;
  // From the first entry equal to aText ignoring case, the first one equal to it exactly
  // within that run of equals; -1 when there is none.
  int32_t FindExact(std::u16string_view aText) const;
  int32_t FindExactOfFold(std::u16string_view aText, const std::string& aFold) const;

  // The texts in order.
  std::vector<std::u16string> Texts() const;

  // The ordering key of a text: equal exactly when the texts are equal ignoring case.
  static std::string FoldKey(std::u16string_view aText);

 private:
  // Entries lie in a pool; the order is a list of chunks of small slots (the key's first 16
  // bytes, its sequence number and the entry's number), so that most comparisons touch only
  // the slots and an insertion shifts at most one short chunk. The last slot of every chunk is
  // kept in one array for the search, and a Fenwick tree over the chunks' sizes turns
  // positions into chunks and back.
  struct TSlot {
    uint64_t Head1;
    uint64_t Head2;
    uint64_t Seq;
    uint32_t Entry;
  };
  struct TEntry {
    std::string Fold;
    std::u16string Text;
    TUnknownWord* Word = nullptr;
    uint64_t TextHash = 0;
  };
  struct TPlace {
    std::size_t Chunk;
    std::size_t Offset;
  };
  using TChunk = std::vector<TSlot>;

  static TSlot MakeProbe(const std::string& aFold, uint64_t aSeq);
  // Puts the entry of aSlot (its heads and sequence number set) at its sorted place.
  int32_t AddSlot(TSlot aSlot, std::string aFold, std::u16string aText, TUnknownWord* aWord,
                  uint64_t aTextHash);
  // a < b, with aFold and bFold the folds of the two slots.
  static bool Less(const TSlot& a, const std::string& aFold, const TSlot& b,
                   const std::string& bFold);
  // First place whose slot is not below the probe.
  TPlace LowerBound(const TSlot& aProbe, const std::string& aFold) const;
  TPlace PlaceOf(int32_t aIndex) const;
  int32_t IndexOf(TPlace aPlace) const;
  const TEntry& EntryAt(int32_t aIndex) const;
  uint32_t NewEntry(std::string aFold, std::u16string aText, TUnknownWord* aWord,
                    uint64_t aTextHash);
  void RebuildCounts();
  void CountAdd(std::size_t aChunk, int32_t aDelta);

  std::vector<TEntry> FPool;
  std::vector<uint32_t> FFree;
  std::vector<TChunk> FChunks;
  std::vector<TSlot> FLast;       // the last slot of each chunk
  std::vector<int32_t> FFenwick;  // over the chunks' sizes
  int32_t FCount = 0;
  uint64_t FNextSeq = 1;  // 0 is below every entry of a fold, for lower bounds
};

}  // namespace vettra
