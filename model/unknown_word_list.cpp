#include "model/unknown_word_list.h"

#include <algorithm>
#include <utility>

#include "common/norlith_error.h"
#include "platform/collation.h"
#include "platform/text.h"

namespace vettra {
namespace {

// Chunks split beyond this size, so an insertion moves at most this many pointers.
constexpr std::size_t kMaxChunk = 512;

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
  TEntry* entry;
  if (auto it = FByKey.find(key); it != FByKey.end()) {
    entry = it->second;
  } else {
    std::string sortKey = platform::CollationSortKey(key);
    if (auto sk = FBySortKey.find(sortKey); sk != FBySortKey.end()) {
      entry = sk->second;
    } else {
      entry =
          Insert(std::u16string(key), std::move(sortKey), std::make_unique<TUnknownWord>(aWord));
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
  if (FByKey.count(key) != 0) return aUnknownWord;
  std::string sortKey = platform::CollationSortKey(key);
  if (FBySortKey.count(sortKey) != 0) return aUnknownWord;
  Insert(std::move(key), std::move(sortKey), std::move(aUnknownWord));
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
  Remove(aIndex);
}

bool TUnknownWordList::Delete(std::u16string_view aWord) {
  int32_t index;
  if (!Find(aWord, index)) return false;
  Delete(index);
  return true;
}

std::unique_ptr<TUnknownWord> TUnknownWordList::Extract(int32_t aIndex) {
  return std::move(Remove(aIndex)->Word);
}

void TUnknownWordList::Clear() {
  FByKey.clear();
  FBySortKey.clear();
  FStarts.clear();
  FChunks.clear();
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

TUnknownWordList::TPlace TUnknownWordList::LowerBound(std::string_view aSortKey) const {
  // The first chunk whose last key is not below aSortKey holds the place.
  auto chunk = std::partition_point(FChunks.begin(), FChunks.end(), [&](const TChunk& c) {
    return std::string_view(c.back()->SortKey) < aSortKey;
  });
  if (chunk == FChunks.end()) return {FChunks.size(), 0};
  auto entry = std::partition_point(chunk->begin(), chunk->end(), [&](const auto& e) {
    return std::string_view(e->SortKey) < aSortKey;
  });
  return {static_cast<std::size_t>(chunk - FChunks.begin()),
          static_cast<std::size_t>(entry - chunk->begin())};
}

TUnknownWordList::TPlace TUnknownWordList::PlaceOf(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= FCount) {
    throw ENorlith("List index out of bounds (" + std::to_string(aIndex) + ")");
  }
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
  return FStarts[aPlace.Chunk] + static_cast<int32_t>(aPlace.Offset);
}

TUnknownWordList::TEntry* TUnknownWordList::Insert(std::u16string aKey, std::string aSortKey,
                                                   std::unique_ptr<TUnknownWord> aWord) {
  auto owned =
      std::make_unique<TEntry>(TEntry{std::move(aKey), std::move(aSortKey), std::move(aWord)});
  TEntry* entry = owned.get();
  TPlace place = LowerBound(entry->SortKey);
  if (FChunks.empty()) {
    FChunks.emplace_back();
    FStarts.push_back(0);
    place = {0, 0};
  } else if (place.Chunk == FChunks.size()) {
    place = {FChunks.size() - 1, FChunks.back().size()};
  }
  TChunk& chunk = FChunks[place.Chunk];
  chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(place.Offset), std::move(owned));
  if (chunk.size() > kMaxChunk) {
    TChunk upper(std::make_move_iterator(chunk.begin() + kMaxChunk / 2),
                 std::make_move_iterator(chunk.end()));
    chunk.resize(kMaxChunk / 2);
    FChunks.insert(FChunks.begin() + static_cast<std::ptrdiff_t>(place.Chunk) + 1,
                   std::move(upper));
    FStarts.insert(FStarts.begin() + static_cast<std::ptrdiff_t>(place.Chunk) + 1, 0);
  }
  ++FCount;
  UpdateStarts(place.Chunk);
  FByKey.emplace(entry->Key, entry);
  FBySortKey.emplace(entry->SortKey, entry);
  return entry;
}

std::unique_ptr<TUnknownWordList::TEntry> TUnknownWordList::Remove(int32_t aIndex) {
  TPlace place = PlaceOf(aIndex);
  TChunk& chunk = FChunks[place.Chunk];
  auto at = chunk.begin() + static_cast<std::ptrdiff_t>(place.Offset);
  std::unique_ptr<TEntry> entry = std::move(*at);
  chunk.erase(at);
  if (chunk.empty()) {
    FChunks.erase(FChunks.begin() + static_cast<std::ptrdiff_t>(place.Chunk));
    FStarts.erase(FStarts.begin() + static_cast<std::ptrdiff_t>(place.Chunk));
  }
  --FCount;
  UpdateStarts(place.Chunk);
  FByKey.erase(entry->Key);
  FBySortKey.erase(entry->SortKey);
  return entry;
}

void TUnknownWordList::UpdateStarts(std::size_t aFromChunk) {
  int32_t start = aFromChunk == 0 ? 0
                                  : FStarts[aFromChunk - 1] +
                                        static_cast<int32_t>(FChunks[aFromChunk - 1].size());
  for (std::size_t c = aFromChunk; c < FChunks.size(); ++c) {
    FStarts[c] = start;
    start += static_cast<int32_t>(FChunks[c].size());
  }
}

}  // namespace vettra
