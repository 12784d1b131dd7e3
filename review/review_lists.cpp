/*
 * Keeps two ordered lists of words in step with the structures that make them quick to search. In
 * the left list a position is turned into a slot through a tree of occupancy counts, while a text
 * index leads from a text to its slot. In the right list a text becomes a folded key, the key a
 * probe, and the probe a chunk and offset where the entry is found or inserted. Slots, counts and
 * indexes describe the same items, so each change must update all of them. Taking an item out
 * hands over its key and hash, which the adding methods accept again.
 */
#include "review/review_lists.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/norlith_error.h"
#include "platform/collation.h"
#include "platform/text.h"

namespace vettra {
namespace {

[[noreturn]] void IndexError(int32_t aIndex) {
  throw ENorlith("List index out of bounds (" + std::to_string(aIndex) + ")");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TUnknownWordSortedList

TUnknownWordSortedList::TUnknownWordSortedList() = default;
TUnknownWordSortedList::~TUnknownWordSortedList() = default;

// Each step skips a block of slots whose count does not exceed what is left of aIndex; the "<="
// also passes over empty slots. With slots used, empty, used, used the cells are 1, 1, 1, 3: for
// aIndex 1 the block of four is too big, the block of two is skipped with rest 0, and slot 2 is
// the answer. The index must be in range, which the callers check.
int32_t TUnknownWordSortedList::SlotOf(int32_t aIndex) const {
  // The slot holding the (aIndex + 1)-th item: descend the Fenwick tree.
  const auto n = static_cast<int32_t>(FFenwick.size());
  int32_t step = 1;
  while (step * 2 <= n) step *= 2;
  int32_t pos = 0;
  int32_t rest = aIndex;
  for (; step > 0; step /= 2) {
    if (pos + step <= n && FFenwick[static_cast<std::size_t>(pos + step - 1)] <= rest) {
      pos += step;
      rest -= FFenwick[static_cast<std::size_t>(pos - 1)];
    }
  }
  return pos;
}

// The number of used slots before aSlot, which is the position of the item in it. The slot itself
// is not counted, so the result is the same whether or not it is occupied.
int32_t TUnknownWordSortedList::IndexOfSlot(int32_t aSlot) const {
  int32_t sum = 0;
  for (int32_t j = aSlot; j > 0; j -= j & -j) sum += FFenwick[static_cast<std::size_t>(j - 1)];
  return sum;
}

// Cells are numbered from 1 for the bit arithmetic; adding the lowest set bit leads to the next
// larger cell that covers the slot.
void TUnknownWordSortedList::FenwickAdd(int32_t aSlot, int32_t aDelta) {
  const auto n = static_cast<int32_t>(FFenwick.size());
  for (int32_t j = aSlot + 1; j <= n; j += j & -j)
    FFenwick[static_cast<std::size_t>(j - 1)] += aDelta;
}

TUnknownWord* TUnknownWordSortedList::Items(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  return FSlots[static_cast<std::size_t>(SlotOf(aIndex))].Word;
}

// The returned reference points into the slot, so it holds only until the list changes.
const std::string& TUnknownWordSortedList::FoldAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  TItem& item = FSlots[static_cast<std::size_t>(SlotOf(aIndex))];
  // FoldKey puts a zero byte into every key, so an empty Fold can only mean that it was not
  // computed yet.
  if (item.Fold.empty()) item.Fold = TExcludedList::FoldKey(item.Word->Text());
  return item.Fold;
}

int32_t TUnknownWordSortedList::Add(TUnknownWord* aWord, std::string aFold, uint64_t aTextHash) {
  if (aWord == nullptr) throw std::invalid_argument("TUnknownWordSortedList::Add: null word");
  const auto slot = static_cast<int32_t>(FSlots.size());
  // 0 stands for an unknown hash. The real one must be stored, because TakeAt later erases the
  // text from the index by this value.
  if (aTextHash == 0) aTextHash = TextHashOf(aWord->Text());
  FSlots.push_back(TItem{aWord, std::move(aFold), aTextHash});
  FUsed.push_back(1);
  // The new Fenwick cell covers the slots (slot + 1 - lowbit, slot + 1].
  const int32_t n = slot + 1;
  // Both sums read only cells that exist already, so this works before the new cell is in place.
  // For slot 3 with two used slots before it, n is 4 and the cell becomes 1 + 2 - 0 = 3.
  FFenwick.push_back(1 + IndexOfSlot(slot) - IndexOfSlot(n - (n & -n)));
  FByText.Insert(aWord->Text(), aTextHash, slot);
  return FCount++;
}

void TUnknownWordSortedList::Delete(int32_t aIndex) {
  TakeAt(aIndex);
}

// The item is moved into a local first, so the compaction at the end cannot touch what is
// returned. Later items keep their slots, and only their positions drop by one.
TUnknownWordSortedList::TItem TUnknownWordSortedList::TakeAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  const int32_t slot = SlotOf(aIndex);
  TItem item = std::move(FSlots[static_cast<std::size_t>(slot)]);
  FSlots[static_cast<std::size_t>(slot)] = TItem{nullptr, {}, 0};
  FUsed[static_cast<std::size_t>(slot)] = 0;
  FenwickAdd(slot, -1);
  FByText.Erase(item.TextHash, slot);
  --FCount;
  // Small lists keep their gaps. Above 64 slots, 100 slots with 50 words stay as they are, and
  // with 49 they are squeezed; the linear rebuild is thus paid for by the many removals before it.
  if (FSlots.size() > 64 && FSlots.size() > 2 * static_cast<std::size_t>(FCount)) Compact();
  return item;
}

// Slot numbers change here, so the counts and the text index are built anew by PutItems; keys and
// hashes travel with the items.
void TUnknownWordSortedList::Compact() {
  std::vector<TItem> items = TakeItems();
  PutItems(std::move(items));
}

void TUnknownWordSortedList::Clear() {
  FSlots.clear();
  FUsed.clear();
  FFenwick.clear();
  FCount = 0;
  FByText.Clear();
}

int32_t TUnknownWordSortedList::IndexOfText(std::u16string_view aText) const {
  return IndexOfText(aText, TextHashOf(aText));
}

int32_t TUnknownWordSortedList::IndexOfText(std::u16string_view aText, uint64_t aTextHash) const {
  // Texts of one run are distinct, so one slot at most matches; should more, the first in
  // display order is the one a scan from the top meets.
  int32_t best = -1;
  FByText.ForEach(aText, aTextHash, [&](int64_t slot) {
    int32_t index = IndexOfSlot(static_cast<int32_t>(slot));
    if (best < 0 || index < best) best = index;
  });
  return best;
}

bool TUnknownWordSortedList::ContainsText(std::u16string_view aText) const {
  return ContainsText(aText, TextHashOf(aText));
}

bool TUnknownWordSortedList::ContainsText(std::u16string_view aText, uint64_t aTextHash) const {
  return FByText.Find(aText, aTextHash) >= 0;
}

std::vector<TUnknownWord*> TUnknownWordSortedList::ToVector() const {
  std::vector<TUnknownWord*> words;
  words.reserve(static_cast<std::size_t>(FCount));
  for (std::size_t i = 0; i < FSlots.size(); ++i) {
    if (FUsed[i]) words.push_back(FSlots[i].Word);
  }
  return words;
}

// Only the words are given, so keys and hashes start out unknown: PutItems computes the hashes at
// once, FoldAt the keys when asked. Reordering through TakeItems and PutItems keeps both.
void TUnknownWordSortedList::Assign(const std::vector<TUnknownWord*>& aWords) {
  std::vector<TItem> items;
  items.reserve(aWords.size());
  for (TUnknownWord* word : aWords) items.push_back(TItem{word, {}, 0});
  PutItems(std::move(items));
}

std::vector<TUnknownWordSortedList::TItem> TUnknownWordSortedList::TakeItems() {
  std::vector<TItem> items;
  items.reserve(static_cast<std::size_t>(FCount));
  for (std::size_t i = 0; i < FSlots.size(); ++i) {
    if (FUsed[i]) items.push_back(std::move(FSlots[i]));
  }
  Clear();
  return items;
}

// Nulls are looked for before any slot is filled, so a null word leaves the list empty and not
// half built.
void TUnknownWordSortedList::PutItems(std::vector<TItem> aItems) {
  Clear();
  for (const TItem& item : aItems) {
    if (item.Word == nullptr) throw std::invalid_argument("TUnknownWordSortedList: null word");
  }
  FSlots = std::move(aItems);
  const std::size_t n = FSlots.size();
  FUsed.assign(n, 1);
  // Linear build: every cell passes its sum on to its parent.
  FFenwick.assign(n, 1);
  for (std::size_t i = 1; i <= n; ++i) {
    // ~i + 1 is the unsigned form of -i, so this adds the lowest set bit: cell 6 passes its sum to
    // cell 8. Going upwards, a cell has received all its parts before it is passed on.
    std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) FFenwick[parent - 1] += FFenwick[i - 1];
  }
  FCount = static_cast<int32_t>(n);
  FByText.Reserve(n);
  // The words and their index slots lie anywhere, so they are asked for a few items ahead.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    // The word is asked for sixteen items ahead and its place in the index eight ahead. The latter
    // needs a known hash; an item without one gets it at its own turn.
    if (i + 2 * kAhead < n) __builtin_prefetch(FSlots[i + 2 * kAhead].Word);
    if (i + kAhead < n && FSlots[i + kAhead].TextHash != 0) {
      FByText.Prefetch(FSlots[i + kAhead].TextHash);
    }
    TItem& item = FSlots[i];
    if (item.TextHash == 0) item.TextHash = TextHashOf(item.Word->Text());
    FByText.Insert(item.Word->Text(), item.TextHash, static_cast<int64_t>(i));
  }
}

// ---------------------------------------------------------------------------------------------
// TExcludedList

TExcludedList::TExcludedList() = default;
TExcludedList::~TExcludedList() = default;

namespace {
// The most slots a chunk keeps. One that grows to 129 is split into 64 and 65.
constexpr std::size_t kMaxChunk = 128;

// Big-endian, so the numbers order as the bytes do; missing bytes count as 0, which sorts a
// shorter fold first as the string comparison does.
void Heads(const std::string& aFold, uint64_t& aHead1, uint64_t& aHead2) {
  // A fold of the two bytes 41 42 (hex) gives a first head of 4142000000000000 and a second of 0.
  // Equal heads do not prove equal folds, so Less then compares the whole strings.
  aHead1 = aHead2 = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    uint64_t byte = i < aFold.size() ? static_cast<unsigned char>(aFold[i]) : 0;
    uint64_t& head = i < 8 ? aHead1 : aHead2;
    head = (head << 8) | byte;
  }
}
}  // namespace

std::string TExcludedList::FoldKey(std::u16string_view aText) {
  // The collation key of the lower-case text orders the list as the user expects; the
  // lower-case text itself after a zero byte (which collation keys never hold) separates texts
  // that collate alike without being equal ignoring case.
  std::u16string lower = platform::ToLowerInvariant(aText);
  std::string key = platform::CollationSortKey(lower);
  key.reserve(key.size() + 1 + lower.size() * 2);
  key.push_back('\0');
  // The high byte goes first, so that comparing bytes orders the texts by their UTF-16 units.
  for (char16_t c : lower) {
    key.push_back(static_cast<char>(c >> 8));
    key.push_back(static_cast<char>(c & 0xFF));
  }
  return key;
}

// Entry stays 0 as a placeholder: a search takes the probe's fold from the separate argument and
// never looks it up in the pool.
TExcludedList::TSlot TExcludedList::MakeProbe(const std::string& aFold, uint64_t aSeq) {
  TSlot slot{0, 0, aSeq, 0};
  Heads(aFold, slot.Head1, slot.Head2);
  return slot;
}

// The sequence number decides only between equal folds, which keeps them in order of arrival and
// makes the order of stored slots strict.
bool TExcludedList::Less(const TSlot& a, const std::string& aFold, const TSlot& b,
                         const std::string& bFold) {
  if (a.Head1 != b.Head1) return a.Head1 < b.Head1;
  if (a.Head2 != b.Head2) return a.Head2 < b.Head2;
  int c = aFold.compare(bFold);
  return c != 0 ? c < 0 : a.Seq < b.Seq;
}

// The first chunk whose last slot is not below the probe must hold the place, so the second search
// finds a valid offset. When all slots are below, as in an empty list, the chunk is
// FChunks.size(), which callers must check before reading a slot. A sequence number of 0 finds the
// first of equal folds, FNextSeq the place after the last.
TExcludedList::TPlace TExcludedList::LowerBound(const TSlot& aProbe,
                                                const std::string& aFold) const {
  auto below = [&](const TSlot& slot) { return Less(slot, FPool[slot.Entry].Fold, aProbe, aFold); };
  auto last = std::partition_point(FLast.begin(), FLast.end(), below);
  if (last == FLast.end()) return {FChunks.size(), 0};
  const auto chunk = static_cast<std::size_t>(last - FLast.begin());
  const TChunk& slots = FChunks[chunk];
  auto at = std::partition_point(slots.begin(), slots.end(), below);
  return {chunk, static_cast<std::size_t>(at - slots.begin())};
}

// Needed whenever a chunk is inserted or removed in the middle, since the chunks behind it change
// number and with them the ranges of the cells.
void TExcludedList::RebuildCounts() {
  const std::size_t n = FChunks.size();
  FFenwick.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) FFenwick[i] = static_cast<int32_t>(FChunks[i].size());
  for (std::size_t i = 1; i <= n; ++i) {
    std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) FFenwick[parent - 1] += FFenwick[i - 1];
  }
}

void TExcludedList::CountAdd(std::size_t aChunk, int32_t aDelta) {
  for (std::size_t j = aChunk + 1; j <= FFenwick.size(); j += j & (~j + 1)) {
    FFenwick[j - 1] += aDelta;
  }
}

// The place past the end, chunk FChunks.size() and offset 0, gives Count(), so an insert position
// at the end needs no special case.
int32_t TExcludedList::IndexOf(TPlace aPlace) const {
  int32_t sum = 0;
  for (std::size_t j = aPlace.Chunk; j > 0; j -= j & (~j + 1)) sum += FFenwick[j - 1];
  return sum + static_cast<int32_t>(aPlace.Offset);
}

// The same descent as in SlotOf, over chunk sizes; what remains is the offset. With chunks of 64,
// 65 and 10 entries, index 130 skips the first 129 and lands in chunk 2 at offset 1.
TExcludedList::TPlace TExcludedList::PlaceOf(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  const std::size_t n = FFenwick.size();
  std::size_t step = 1;
  while (step * 2 <= n) step *= 2;
  std::size_t pos = 0;
  int32_t rest = aIndex;
  for (; step > 0; step /= 2) {
    if (pos + step <= n && FFenwick[pos + step - 1] <= rest) {
      pos += step;
      rest -= FFenwick[pos - 1];
    }
  }
  return {pos, static_cast<std::size_t>(rest)};
}

const TExcludedList::TEntry& TExcludedList::EntryAt(int32_t aIndex) const {
  TPlace place = PlaceOf(aIndex);
  return FPool[FChunks[place.Chunk][place.Offset].Entry];
}

const std::u16string& TExcludedList::Text(int32_t aIndex) const {
  return EntryAt(aIndex).Text;
}

TUnknownWord* TExcludedList::Word(int32_t aIndex) const {
  return EntryAt(aIndex).Word;
}

const std::string& TExcludedList::Fold(int32_t aIndex) const {
  return EntryAt(aIndex).Fold;
}

// Numbers of removed entries are used again before the pool grows. Growing may move the entries,
// so slots hold numbers and not pointers.
uint32_t TExcludedList::NewEntry(std::string aFold, std::u16string aText, TUnknownWord* aWord,
                                 uint64_t aTextHash) {
  uint32_t id;
  if (!FFree.empty()) {
    id = FFree.back();
    FFree.pop_back();
  } else {
    id = static_cast<uint32_t>(FPool.size());
    FPool.emplace_back();
  }
  FPool[id] = TEntry{std::move(aFold), std::move(aText), aWord, aTextHash};
  return id;
}

int32_t TExcludedList::InsertPosition(std::u16string_view aText) const {
  return InsertPositionOfFold(FoldKey(aText));
}

// The next sequence number is higher than all stored ones, so the probe falls behind its equals.
// It is not used up here, so an AddWithFold that follows directly gets the same place.
int32_t TExcludedList::InsertPositionOfFold(const std::string& aFold) const {
  return IndexOf(LowerBound(MakeProbe(aFold, FNextSeq), aFold));
}

int32_t TExcludedList::Add(std::u16string aText, TUnknownWord* aWord) {
  std::string fold = FoldKey(aText);
  return AddWithFold(std::move(fold), std::move(aText), aWord);
}

int32_t TExcludedList::AddWithFold(std::string aFold, std::u16string aText, TUnknownWord* aWord,
                                   uint64_t aTextHash) {
  // The probe reads aFold, so it must be made before the string is moved on.
  TSlot slot = MakeProbe(aFold, FNextSeq++);
  return AddSlot(slot, std::move(aFold), std::move(aText), aWord, aTextHash);
}

void TExcludedList::AddAll(std::vector<TTaken> aEntries) {
  // Sorted through the keys' first bytes held beside the positions, touching the strings only
  // on ties of those bytes; a stable sort keeps equals in the given order.
  // Until placed, a slot's Entry is the entry's index in aEntries, and all sequence numbers
  // are equal.
  const std::size_t n = aEntries.size();
  std::vector<TSlot> order;
  order.reserve(n);
  // The keys' bytes, and in key order the entries, lie anywhere: both are asked for ahead.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(aEntries[i + kAhead].Fold.data());
    TSlot slot = MakeProbe(aEntries[i].Fold, 0);
    slot.Entry = static_cast<uint32_t>(i);
    order.push_back(slot);
  }
  std::stable_sort(order.begin(), order.end(), [&](const TSlot& a, const TSlot& b) {
    return Less(a, aEntries[a.Entry].Fold, b, aEntries[b.Entry].Fold);
  });
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) {
      const auto* ahead = reinterpret_cast<const char*>(&aEntries[order[k + kAhead].Entry]);
      __builtin_prefetch(ahead);
      // An entry may reach across cache lines, so its last byte is asked for as well as its first.
      __builtin_prefetch(ahead + sizeof(TTaken) - 1);
    }
    TTaken& entry = aEntries[order[k].Entry];
    TSlot slot = order[k];
    // Numbers are given out in sorted order, so equal folds keep their given order and come after
    // equals already in the list.
    slot.Seq = FNextSeq++;
    AddSlot(slot, std::move(entry.Fold), std::move(entry.Text), entry.Word, entry.TextHash);
  }
}

// Finds the place, stores the entry in the pool, and puts the slot into its chunk, opening or
// splitting a chunk as needed. Returns the position of the new entry.
int32_t TExcludedList::AddSlot(TSlot aSlot, std::string aFold, std::u16string aText,
                               TUnknownWord* aWord, uint64_t aTextHash) {
  TSlot slot = aSlot;
  // An entry after the last one, as when the list is built in order, needs no search.
  TPlace place = !FChunks.empty() && Less(FLast.back(), FPool[FLast.back().Entry].Fold, slot, aFold)
                     ? TPlace{FChunks.size(), 0}
                     : LowerBound(slot, aFold);
  // This moves aFold away, so the search above has to come first.
  slot.Entry = NewEntry(std::move(aFold), std::move(aText), aWord, aTextHash);
  if (FChunks.empty()) {
    FChunks.emplace_back();
    FLast.push_back(slot);
    FFenwick.push_back(0);
    place = {0, 0};
  } else if (place.Chunk == FChunks.size()) {
    if (FChunks.back().size() >= kMaxChunk) {
      // Appending: a new chunk, so that a list built in order has full chunks.
      FChunks.emplace_back(1, slot);
      FLast.push_back(slot);
      // The new Fenwick cell n covers the chunks (n - lowbit(n), n].
      const std::size_t n = FChunks.size();
      const std::size_t low = n - (n & (~n + 1));
      // Like the left list's new cell: for the fourth chunk, low is 0 and the cell is 1 plus the
      // sizes of the first three. The sums must be taken before the cell is appended.
      FFenwick.push_back(1 + IndexOf({n - 1, 0}) - IndexOf({low, 0}));
      ++FCount;
      return FCount - 1;
    }
    // There is still room, so the place past the end becomes the end of the last chunk.
    place = {FChunks.size() - 1, FChunks.back().size()};
  }
  TChunk& chunk = FChunks[place.Chunk];
  chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(place.Offset), slot);
  FLast[place.Chunk] = chunk.back();
  ++FCount;
  // IndexOf adds up only the chunks before this one, so the count not yet updated does no harm.
  // After a split the place might name the wrong chunk.
  const int32_t index = IndexOf(place);
  if (chunk.size() > kMaxChunk) {
    TChunk upper(chunk.begin() + kMaxChunk / 2, chunk.end());
    chunk.resize(kMaxChunk / 2);
    FLast[place.Chunk] = chunk.back();
    // Inserting may move the chunks in memory, so the reference to the lower half must not be used
    // from here on.
    FChunks.insert(FChunks.begin() + static_cast<std::ptrdiff_t>(place.Chunk) + 1,
                   std::move(upper));
    FLast.insert(FLast.begin() + static_cast<std::ptrdiff_t>(place.Chunk) + 1,
                 FChunks[place.Chunk + 1].back());
    RebuildCounts();
  } else {
    CountAdd(place.Chunk, 1);
  }
  return index;
}

void TExcludedList::Delete(int32_t aIndex) {
  TakeAt(aIndex);
}

TExcludedList::TTaken TExcludedList::TakeAt(int32_t aIndex) {
  TPlace place = PlaceOf(aIndex);
  TChunk& chunk = FChunks[place.Chunk];
  const uint32_t id = chunk[place.Offset].Entry;
  TEntry& entry = FPool[id];
  TTaken taken{std::move(entry.Text), entry.Word, std::move(entry.Fold), entry.TextHash};
  // Emptied before its number is freed, so an unused pool entry holds no strings and no word.
  entry = TEntry{};
  FFree.push_back(id);
  chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(place.Offset));
  --FCount;
  // An empty chunk has no last slot for FLast, so it is removed at once. Chunks that merely shrink
  // are not merged.
  if (chunk.empty()) {
    FChunks.erase(FChunks.begin() + static_cast<std::ptrdiff_t>(place.Chunk));
    FLast.erase(FLast.begin() + static_cast<std::ptrdiff_t>(place.Chunk));
    RebuildCounts();
  } else {
    FLast[place.Chunk] = chunk.back();
    CountAdd(place.Chunk, -1);
  }
  return taken;
}

std::vector<TExcludedList::TTaken> TExcludedList::TakeAll() {
  std::vector<TTaken> all;
  all.reserve(static_cast<std::size_t>(FCount));
  for (const TChunk& chunk : FChunks) {
    for (const TSlot& slot : chunk) {
      TEntry& entry = FPool[slot.Entry];
      all.push_back(
          TTaken{std::move(entry.Text), entry.Word, std::move(entry.Fold), entry.TextHash});
    }
  }
  Clear();
  return all;
}

// FNextSeq runs on, since sequence numbers need only grow.
void TExcludedList::Clear() {
  FPool.clear();
  FFree.clear();
  FChunks.clear();
  FLast.clear();
  FFenwick.clear();
  FCount = 0;
}

int32_t TExcludedList::FindIgnoringCase(std::u16string_view aText) const {
  return FindIgnoringCaseOfFold(FoldKey(aText));
}

// The lower bound may be a larger key when no equal one exists, so the fold found there is
// compared.
int32_t TExcludedList::FindIgnoringCaseOfFold(const std::string& aFold) const {
  TPlace place = LowerBound(MakeProbe(aFold, 0), aFold);
  if (place.Chunk >= FChunks.size()) return -1;
  if (FPool[FChunks[place.Chunk][place.Offset].Entry].Fold != aFold) return -1;
  return IndexOf(place);
}

int32_t TExcludedList::FindExact(std::u16string_view aText) const {
  return FindExactOfFold(aText, FoldKey(aText));
}

// Equal folds stand together but may run over several chunks, so the walk goes on at offset 0 of
// the next one and stops at the first different fold. If HAUS, haus and Haus stand at 5 to 7,
// looking for Haus starts at 5 and returns 7.
int32_t TExcludedList::FindExactOfFold(std::u16string_view aText, const std::string& aFold) const {
  TPlace place = LowerBound(MakeProbe(aFold, 0), aFold);
  int32_t index = IndexOf(place);
  for (std::size_t c = place.Chunk, o = place.Offset; c < FChunks.size(); ++c, o = 0) {
    for (; o < FChunks[c].size(); ++o, ++index) {
      const TEntry& entry = FPool[FChunks[c][o].Entry];
      if (entry.Fold != aFold) return -1;
      if (entry.Text == aText) return index;
    }
  }
  return -1;
}

std::vector<std::u16string> TExcludedList::Texts() const {
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<std::size_t>(FCount));
  for (const TChunk& chunk : FChunks) {
    for (const TSlot& slot : chunk) texts.push_back(FPool[slot.Entry].Text);
  }
  return texts;
}

}  // namespace vettra
