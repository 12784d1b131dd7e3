#pragma once

// Places by text: an open-addressing table (linear probing, at most half full) whose slots hold
// the text's view, its hash and a place number the owner gives meaning to. A lookup touches one
// or two cache lines where a node-based map touches several, and since every slot keeps its
// hash, neither growing nor erasing reads a text again.
//
// The viewed texts belong to the owner and must stay where they are, unchanged, while indexed.
// Equal texts may be indexed more than once; places must be unique.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vettra {

template <typename CharT>
class TFlatTextIndex {
 public:
  using TView = std::basic_string_view<CharT>;

  // Never 0 (0 marks a free slot). Callers keep it, so that a text is hashed once.
  static uint64_t HashOf(TView aText) {
    // FNV-1a over the code units, then mixed so that the low bits (the slot) vary well.
    uint64_t h = 1469598103934665603ull;
    for (CharT c : aText) {
      h ^= static_cast<uint64_t>(static_cast<std::make_unsigned_t<CharT>>(c));
      h *= 1099511628211ull;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return h != 0 ? h : 1;
  }

  std::size_t Count() const { return FCount; }

  void Insert(TView aText, uint64_t aHash, int64_t aPlace) {
    if ((FCount + 1) * 2 > FSlots.size()) Resize(FSlots.empty() ? 16 : FSlots.size() * 2);
    std::size_t i = aHash & FMask;
    while (FSlots[i].Hash != 0) i = (i + 1) & FMask;
    FSlots[i] = TSlot{aText.data(), aText.size(), aHash, aPlace};
    ++FCount;
  }

  // Removes the entry of aPlace, inserted with aHash; nothing when there is none.
  void Erase(uint64_t aHash, int64_t aPlace) {
    if (FSlots.empty()) return;
    std::size_t i = aHash & FMask;
    for (; FSlots[i].Hash != 0; i = (i + 1) & FMask) {
      if (FSlots[i].Place == aPlace && FSlots[i].Hash == aHash) break;
    }
    if (FSlots[i].Hash == 0) return;
    // Backward shift: later entries of the probe run move up, so no run is ever broken.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & FMask; FSlots[j].Hash != 0; j = (j + 1) & FMask) {
      const std::size_t home = FSlots[j].Hash & FMask;
      // Move j into the hole unless its home lies cyclically in (hole, j].
      const bool homeAfterHole =
          hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (!homeAfterHole) {
        FSlots[hole] = FSlots[j];
        hole = j;
      }
    }
    FSlots[hole] = TSlot{};
    --FCount;
  }

  // Empties the table but keeps its room, so that refilling it allocates nothing.
  void Clear() {
    if (FCount != 0) FSlots.assign(FSlots.size(), TSlot{});
    FCount = 0;
  }

  // Gives back the room too.
  void Release() {
    FSlots = {};
    FMask = 0;
    FCount = 0;
  }

  // Room for aCount more entries without growing.
  void Reserve(std::size_t aCount) {
    std::size_t size = FSlots.empty() ? 16 : FSlots.size();
    while ((FCount + aCount) * 2 > size) size *= 2;
    if (size != FSlots.size()) Resize(size);
  }

  // Calls aVisit with the place of every entry whose text equals aText (hashed to aHash).
  template <typename F>
  void ForEach(TView aText, uint64_t aHash, F aVisit) const {
    if (FSlots.empty()) return;
    for (std::size_t i = aHash & FMask; FSlots[i].Hash != 0; i = (i + 1) & FMask) {
      const TSlot& slot = FSlots[i];
      if (slot.Hash == aHash && TView(slot.Text, slot.Size) == aText) aVisit(slot.Place);
    }
  }

  // The place of the first entry found with this text, or -1.
  int64_t Find(TView aText, uint64_t aHash) const {
    if (FSlots.empty()) return -1;
    for (std::size_t i = aHash & FMask; FSlots[i].Hash != 0; i = (i + 1) & FMask) {
      const TSlot& slot = FSlots[i];
      if (slot.Hash == aHash && TView(slot.Text, slot.Size) == aText) return slot.Place;
    }
    return -1;
  }

  // Asks for the home slot of aHash ahead of a lookup, for loops that know their next keys.
  void Prefetch(uint64_t aHash) const {
    if (!FSlots.empty()) __builtin_prefetch(&FSlots[aHash & FMask]);
  }

 private:
  struct TSlot {
    const CharT* Text = nullptr;
    std::size_t Size = 0;
    uint64_t Hash = 0;  // 0: free
    int64_t Place = 0;
  };

  void Resize(std::size_t aSize) {
    std::vector<TSlot> old(aSize);
    old.swap(FSlots);
    FMask = aSize - 1;
    for (const TSlot& slot : old) {
      if (slot.Hash == 0) continue;
      std::size_t i = slot.Hash & FMask;
      while (FSlots[i].Hash != 0) i = (i + 1) & FMask;
      FSlots[i] = slot;
    }
  }

  std::vector<TSlot> FSlots;
  std::size_t FMask = 0;
  std::size_t FCount = 0;
};

}  // namespace vettra
