#include "model/unknown_word_list.h"

#include <algorithm>
#include <utility>

#include "base/norlith_error.h"
#include "platform/collation.h"
#include "platform/text.h"

namespace vettra {
namespace {

// Chunks split beyond this size, so an insertion moves at most this many pointers.
constexpr std::size_t kMaxChunk = 512;
// Entries of the pool per block.
constexpr std::size_t kBlockSize = 256;

// Whether KeyOf(aWord) differs from aWord: it holds a lower-case letter (before any zero) and
// some character that lowering changes.
bool NeedsLowering(std::u16string_view aWord) {
  bool hasLower = false;
  for (char16_t c : aWord) {
    if (c == u'\0') break;
    if (platform::IsLowerLetter(c)) {
      hasLower = true;
      break;
    }
  }
  if (!hasLower) return false;
  for (char16_t c : aWord) {
    if (platform::ToLowerInvariant(c) != c) return true;
  }
  return false;
}

}  // namespace

TUnknownWordList::TUnknownWordList() = default;

TUnknownWordList::~TUnknownWordList() = default;

TUnknownWord* TUnknownWordList::Add(const std::u16string& aWord, const TSegmentData* aSegmentData) {
  // Most occurrences are of a known key spelt as the key itself (lower case or capitals), so
  // the word is looked up as it is and KeyOf's copy is made only when lowering changes it.
  std::u16string lowered;
  std::u16string_view key = aWord;
  if (NeedsLowering(aWord)) {
    lowered = TUnknownWord::KeyOf(aWord);
    key = lowered;
  }
  const uint64_t keyHash = TFlatTextIndex<char16_t>::HashOf(key);
  TEntry* entry = FindByKey(key, keyHash);
  if (entry == nullptr) {
    std::string sortKey = platform::CollationSortKey(key);
    const uint64_t sortKeyHash = TFlatTextIndex<char>::HashOf(sortKey);
    entry = FindBySortKey(sortKey, sortKeyHash);
    if (entry == nullptr) {
      entry = Insert({std::make_unique<TUnknownWord>(aWord), std::u16string(key),
                      std::move(sortKey), keyHash, sortKeyHash});
    }
  }
  TUnknownWord* word = entry->Word.get();
  word->UpdateText(aWord);
  word->Add(aSegmentData);
  return word;
}

std::unique_ptr<TUnknownWord> TUnknownWordList::Add(std::unique_ptr<TUnknownWord> aUnknownWord) {
  if (!aUnknownWord) return nullptr;
  std::u16string key = aUnknownWord->Key();
  const uint64_t keyHash = TFlatTextIndex<char16_t>::HashOf(key);
  if (FindByKey(key, keyHash) != nullptr) return aUnknownWord;
  std::string sortKey = platform::CollationSortKey(key);
  const uint64_t sortKeyHash = TFlatTextIndex<char>::HashOf(sortKey);
  if (FindBySortKey(sortKey, sortKeyHash) != nullptr) return aUnknownWord;
  Insert({std::move(aUnknownWord), std::move(key), std::move(sortKey), keyHash, sortKeyHash});
  return nullptr;
}

bool TUnknownWordList::Find(std::u16string_view aWord, int32_t& aIndex) const {
  std::string sortKey = platform::CollationSortKey(aWord);
  TPlace place = LowerBound(sortKey);
  aIndex = IndexOf(place);
  return place.Chunk < FChunks.size() && FChunks[place.Chunk][place.Offset]->SortKey == sortKey;
}

const std::u16string& TUnknownWordList::GetText(int32_t aIndex) const {
  TPlace place = PlaceOf(aIndex);
  return FChunks[place.Chunk][place.Offset]->Key;
}

TUnknownWord* TUnknownWordList::GetUnknownWord(int32_t aIndex) const {
  TPlace place = PlaceOf(aIndex);
  return FChunks[place.Chunk][place.Offset]->Word.get();
}

void TUnknownWordList::Delete(int32_t aIndex) {
  Release(Remove(aIndex));
}

bool TUnknownWordList::Delete(std::u16string_view aWord) {
  int32_t index;
  if (!Find(aWord, index)) return false;
  Delete(index);
  return true;
}

std::unique_ptr<TUnknownWord> TUnknownWordList::Extract(int32_t aIndex) {
  TEntry* entry = Remove(aIndex);
  std::unique_ptr<TUnknownWord> word = std::move(entry->Word);
  Release(entry);
  return word;
}

std::vector<TUnknownWordList::THandOver> TUnknownWordList::ExtractAll() {
  std::vector<THandOver> all;
  all.reserve(static_cast<std::size_t>(FCount));
  // The entries lie in the pool in the order they came, not in list order, so the walk asks
  // for the one a few steps ahead (an entry spans two cache lines).
  constexpr std::size_t kAhead = 8;
  std::size_t aheadChunk = 0;
  std::size_t aheadOffset = 0;
  auto advance = [&] {
    if (aheadChunk < FChunks.size() && ++aheadOffset == FChunks[aheadChunk].size()) {
      ++aheadChunk;
      aheadOffset = 0;
    }
  };
  for (std::size_t i = 0; i < kAhead; ++i) advance();
  for (const TChunk& chunk : FChunks) {
    for (TEntry* entry : chunk) {
      if (aheadChunk < FChunks.size()) {
        const auto* ahead = reinterpret_cast<const char*>(FChunks[aheadChunk][aheadOffset]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + sizeof(TEntry) - 1);
        advance();
      }
      all.push_back(THandOver{std::move(entry->Word), std::move(entry->Key),
                              std::move(entry->SortKey), entry->KeyHash, entry->SortKeyHash});
    }
  }
  Clear();
  return all;
}

std::vector<std::unique_ptr<TUnknownWord>> TUnknownWordList::AddAll(
    std::vector<THandOver> aEntries) {
  std::vector<std::unique_ptr<TUnknownWord>> present;
  FByKey.Reserve(aEntries.size());
  FBySortKey.Reserve(aEntries.size());
  // What the entries a few steps ahead will touch is asked for early: their slots in the
  // indexes lie anywhere, whatever the order of the keys.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < aEntries.size(); ++i) {
    if (i + kAhead < aEntries.size()) {
      FByKey.Prefetch(aEntries[i + kAhead].KeyHash);
      FBySortKey.Prefetch(aEntries[i + kAhead].SortKeyHash);
      // Its sort key is compared with the last one, and lies wherever its first list made it.
      __builtin_prefetch(aEntries[i + kAhead].SortKey.data());
    }
    THandOver& handOver = aEntries[i];
    if (!handOver.Word) continue;
    if (FindByKey(handOver.Key, handOver.KeyHash) != nullptr ||
        FindBySortKey(handOver.SortKey, handOver.SortKeyHash) != nullptr) {
      present.push_back(std::move(handOver.Word));
      continue;
    }
    Insert(std::move(handOver));
  }
  return present;
}

void TUnknownWordList::Clear() {
  FByKey.Clear();
  FBySortKey.Clear();
  FStarts.clear();
  FStartsValid = 0;
  FChunks.clear();
  FFree.clear();
  FBlocks.clear();
  FCount = 0;
  FLastChunk = 0;
}

void TUnknownWordList::BeginBulkInsert() {
  if (FBulkInsertCount <= 0) FBulkInsertCount = 0;
  ++FBulkInsertCount;
}

void TUnknownWordList::EndBulkInsert() {
  --FBulkInsertCount;
}

TUnknownWordList::TEntry* TUnknownWordList::EntryOf(int64_t aId) const {
  const auto id = static_cast<std::size_t>(aId);
  return &FBlocks[id / kBlockSize][id % kBlockSize];
}

TUnknownWordList::TEntry* TUnknownWordList::FindByKey(std::u16string_view aKey,
                                                      uint64_t aHash) const {
  const int64_t id = FByKey.Find(aKey, aHash);
  return id < 0 ? nullptr : EntryOf(id);
}

TUnknownWordList::TEntry* TUnknownWordList::FindBySortKey(std::string_view aSortKey,
                                                          uint64_t aHash) const {
  const int64_t id = FBySortKey.Find(aSortKey, aHash);
  return id < 0 ? nullptr : EntryOf(id);
}

TUnknownWordList::TEntry* TUnknownWordList::NewEntry() {
  if (FFree.empty()) {
    const auto first = static_cast<uint32_t>(FBlocks.size() * kBlockSize);
    FBlocks.push_back(std::make_unique<TEntry[]>(kBlockSize));
    // Handed out in ascending order, so entries added one after another lie side by side.
    for (std::size_t i = kBlockSize; i-- > 0;) {
      const auto id = static_cast<uint32_t>(first + i);
      FBlocks.back()[i].Id = id;
      FFree.push_back(id);
    }
  }
  TEntry* entry = EntryOf(FFree.back());
  FFree.pop_back();
  return entry;
}

void TUnknownWordList::Release(TEntry* aEntry) {
  aEntry->Key.clear();
  aEntry->SortKey.clear();
  aEntry->Word.reset();
  FFree.push_back(aEntry->Id);
}

TUnknownWordList::TPlace TUnknownWordList::LowerBound(std::string_view aSortKey) const {
  // The first chunk whose last key is not below aSortKey holds the place.
  auto chunk = std::partition_point(FChunks.begin(), FChunks.end(), [&](const TChunk& c) {
    return std::string_view(c.back()->SortKey) < aSortKey;
  });
  if (chunk == FChunks.end()) return {FChunks.size(), 0};
  auto entry = std::partition_point(chunk->begin(), chunk->end(), [&](const TEntry* e) {
    return std::string_view(e->SortKey) < aSortKey;
  });
  return {static_cast<std::size_t>(chunk - FChunks.begin()),
          static_cast<std::size_t>(entry - chunk->begin())};
}

TUnknownWordList::TPlace TUnknownWordList::PlaceOf(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= FCount) {
    throw ENorlith("List index out of bounds (" + std::to_string(aIndex) + ")");
  }
  UpdateStarts();
  // Views read neighbouring rows, so the chunk of the previous access is tried first.
  std::size_t c = FLastChunk;
  if (c >= FChunks.size() || aIndex < FStarts[c] ||
      aIndex >= FStarts[c] + static_cast<int32_t>(FChunks[c].size())) {
    c = static_cast<std::size_t>(std::upper_bound(FStarts.begin(), FStarts.end(), aIndex) -
                                 FStarts.begin()) -
        1;
    FLastChunk = c;
  }
  return {c, static_cast<std::size_t>(aIndex - FStarts[c])};
}

int32_t TUnknownWordList::IndexOf(TPlace aPlace) const {
  if (aPlace.Chunk >= FChunks.size()) return FCount;
  UpdateStarts();
  return FStarts[aPlace.Chunk] + static_cast<int32_t>(aPlace.Offset);
}

TUnknownWordList::TEntry* TUnknownWordList::Insert(THandOver aNew) {
  TEntry* entry = NewEntry();
  entry->Key = std::move(aNew.Key);
  entry->SortKey = std::move(aNew.SortKey);
  entry->Word = std::move(aNew.Word);
  entry->KeyHash = aNew.KeyHash;
  entry->SortKeyHash = aNew.SortKeyHash;
  TPlace place;
  if (FChunks.empty()) {
    FChunks.emplace_back();
    FStarts.push_back(0);
    place = {0, 0};
  } else if (std::string_view(FChunks.back().back()->SortKey) < entry->SortKey) {
    // Keys that come in ascending order, as from another list, need no search.
    place = {FChunks.size() - 1, FChunks.back().size()};
  } else {
    place = LowerBound(entry->SortKey);
    if (place.Chunk == FChunks.size()) place = {FChunks.size() - 1, FChunks.back().size()};
  }
  TChunk& chunk = FChunks[place.Chunk];
  chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(place.Offset), entry);
  if (chunk.size() > kMaxChunk) {
    TChunk upper(chunk.begin() + kMaxChunk / 2, chunk.end());
    chunk.resize(kMaxChunk / 2);
    FChunks.insert(FChunks.begin() + static_cast<std::ptrdiff_t>(place.Chunk) + 1,
                   std::move(upper));
    FStarts.insert(FStarts.begin() + static_cast<std::ptrdiff_t>(place.Chunk) + 1, 0);
  }
  ++FCount;
  StartsChangedAfter(place.Chunk);
  FByKey.Insert(entry->Key, entry->KeyHash, entry->Id);
  FBySortKey.Insert(entry->SortKey, entry->SortKeyHash, entry->Id);
  return entry;
}

TUnknownWordList::TEntry* TUnknownWordList::Remove(int32_t aIndex) {
  TPlace place = PlaceOf(aIndex);
  TChunk& chunk = FChunks[place.Chunk];
  auto at = chunk.begin() + static_cast<std::ptrdiff_t>(place.Offset);
  TEntry* entry = *at;
  chunk.erase(at);
  if (chunk.empty()) {
    FChunks.erase(FChunks.begin() + static_cast<std::ptrdiff_t>(place.Chunk));
    FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(place.Chunk));
    FStartsValid = std::min(FStartsValid, place.Chunk);
  }
  --FCount;
  StartsChangedAfter(place.Chunk);
  FByKey.Erase(entry->KeyHash, entry->Id);
  FBySortKey.Erase(entry->SortKeyHash, entry->Id);
  return entry;
}

void TUnknownWordList::StartsChangedAfter(std::size_t aChunk) {
  // The start of aChunk itself stays; those after it move.
  FStartsValid = std::min(FStartsValid, aChunk + 1);
}

void TUnknownWordList::UpdateStarts() const {
  if (FStartsValid >= FChunks.size()) return;
  std::size_t c = FStartsValid;
  int32_t start = c == 0 ? 0 : FStarts[c - 1] + static_cast<int32_t>(FChunks[c - 1].size());
  for (; c < FChunks.size(); ++c) {
    FStarts[c] = start;
    start += static_cast<int32_t>(FChunks[c].size());
  }
  FStartsValid = FChunks.size();
}

}  // namespace vettra
