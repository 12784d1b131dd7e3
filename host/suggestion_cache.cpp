/*
 * Keeps word suggestions from run to run in one file that several dictionaries and concurrent runs
 * share. The constructor loads its own dictionary's entries into FKnown; Find and Put work on that
 * map and mark what changed. Save merges the changed entries into what the file holds by then,
 * under a lock, and replaces the file. Serialize and Parse mirror each other, so a change of
 * layout must be made in both. Nothing reaches the disk before Save.
 */
#include "host/suggestion_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <utility>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace vettra::host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "VTSUGG01";
constexpr size_t kHeaderSize = 8 + 8 + 8;  // magic, body length, body hash
constexpr size_t kHashedPrefix = 64 * 1024;
// A use refreshes an entry only when the file's time for it is older than this, so that a run
// the cache answers whole seldom writes.
constexpr uint64_t kRefreshNanoseconds = 3600ull * 1000 * 1000 * 1000;

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
// FNV-1a in 64 bits. Passing one call's result as the next call's aHash chains several pieces into
// one hash.
uint64_t Fnv1a(std::string_view aBytes, uint64_t aHash = kFnvOffset) {
  for (unsigned char c : aBytes) {
    aHash ^= c;
    aHash *= 0x100000001b3ull;
  }
  return aHash;
}
// The bytes go in lowest first whatever the machine's byte order, so the hash is the same
// everywhere.
uint64_t Fnv1a(uint64_t aValue, uint64_t aHash) {
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(aValue >> (8 * i));
  return Fnv1a(std::string_view(bytes, 8), aHash);
}

// Writes the lowest byte first: 0x1234 in 2 bytes gives 34 12. Higher bytes are dropped without
// notice, so the caller must keep the value in range.
void PutNumber(std::string& aOut, uint64_t aValue, int aBytes) {
  for (int i = 0; i < aBytes; ++i) aOut.push_back(static_cast<char>(aValue >> (8 * i)));
}

// Reads little-endian numbers and byte runs, failing for good at the first that runs past the
// end.
class TReader {
 public:
  explicit TReader(std::string_view aBytes) : FBytes(aBytes) {}
  bool Number(int aBytes, uint64_t& aValue) {
    if (FBytes.size() < static_cast<size_t>(aBytes)) return false;
    aValue = 0;
    // The cast through unsigned char matters: where char is signed, a byte of 0x80 or more would
    // otherwise fill all higher bits with ones.
    for (int i = 0; i < aBytes; ++i)
      aValue |= static_cast<uint64_t>(static_cast<unsigned char>(FBytes[i])) << (8 * i);
    FBytes.remove_prefix(aBytes);
    return true;
  }
  bool Text(std::string& aText) {
    uint64_t length = 0;
    if (!Number(2, length) || FBytes.size() < length) return false;
    aText.assign(FBytes.substr(0, length));
    FBytes.remove_prefix(length);
    // Text that is not valid UTF-8 counts as a failed read, although its bytes are already
    // consumed and aText is set.
    return platform::IsWellFormedUtf8(aText);
  }
  bool AtEnd() const { return FBytes.empty(); }

 private:
  std::string_view FBytes;
};

// Whether an entry fits the file's lengths (a word is rarely longer than a line, but may be).
bool Fits(const std::u16string& aWord, const std::vector<std::u16string>& aSuggestions) {
  // 0xFFFF / 3 is 21845 units, at most 65535 bytes, which the 2-byte length can just hold. The
  // limit of 0xFF suggestions comes from their 1-byte count.
  constexpr size_t kMostUnits = 0xFFFF / 3;  // a UTF-16 unit takes at most 3 bytes in UTF-8
  return aWord.size() <= kMostUnits && aSuggestions.size() <= 0xFF &&
         std::all_of(aSuggestions.begin(), aSuggestions.end(),
                     [](const std::u16string& s) { return s.size() <= kMostUnits; });
}

uint64_t NowNanoseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
}

// A file that is not there or cannot be read holds no entries.
std::string ReadIfThere(const fs::path& aFile) {
  std::string bytes;
  // A result that tests true means failure; anything read up to then is dropped.
  if (platform::TryReadWholeFile(aFile, bytes)) bytes.clear();
  return bytes;
}

// The file's lock, held while a run merges into it.
class TFileLock {
 public:
  explicit TFileLock(const fs::path& aFile)
      : FFd(::open(aFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    // Without a lock the replace is still whole; only a concurrent run's entries may be lost.
    if (FFd >= 0) ::flock(FFd, LOCK_EX);
  }
  ~TFileLock() {
    // Closing the descriptor gives up the lock; the lock file itself stays.
    if (FFd >= 0) ::close(FFd);
  }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FFd;
};

}  // namespace

uint64_t FilesIdentity(const std::vector<fs::path>& aFiles) {
  uint64_t hash = kFnvOffset;
  for (size_t i = 0; i < aFiles.size(); ++i) {
    // The position goes into the hash too, so the same files in another order give another
    // identity.
    hash = Fnv1a(i, hash);
    struct stat info {};
    std::ifstream in(aFiles[i], std::ios::binary);
    if (!in || ::stat(aFiles[i].c_str(), &info) != 0) {
      // An absent file still leaves its mark, so the identity changes once the file appears.
      hash = Fnv1a("missing", hash);
      continue;
    }
    hash = Fnv1a(static_cast<uint64_t>(info.st_size), hash);
    hash = Fnv1a(static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000ull +
                     static_cast<uint64_t>(info.st_mtim.tv_nsec),
                 hash);
    std::string prefix(kHashedPrefix, '\0');
    in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    // A file shorter than the prefix is hashed at its real length, not with the zeros behind it.
    // In a longer one, a change past the prefix shows only through size or time.
    prefix.resize(static_cast<size_t>(in.gcount()));
    hash = Fnv1a(prefix, hash);
  }
  return hash;
}

fs::path TSuggestionCache::DefaultFile() {
  const fs::path folder = platform::UserCacheDir();
  if (folder.empty()) return {};
  return folder / "vettra" / "suggestions.cache";
}

// All or nothing: on any failure aEntries is left empty, never with the entries read so far.
bool TSuggestionCache::Parse(std::string_view aBytes, std::vector<TEntry>& aEntries) {
  aEntries.clear();
  if (aBytes.size() < kHeaderSize || aBytes.substr(0, kMagic.size()) != kMagic) return false;
  TReader header(aBytes.substr(kMagic.size(), kHeaderSize - kMagic.size()));
  uint64_t length = 0, hash = 0;
  // The results need no check, since the size test above guarantees these 16 bytes.
  header.Number(8, length);
  header.Number(8, hash);
  const std::string_view body = aBytes.substr(kHeaderSize);
  if (body.size() != length || Fnv1a(body) != hash) return false;
  TReader reader(body);
  uint64_t count = 0;
  if (!reader.Number(4, count)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    TEntry entry;
    uint64_t suggestions = 0;
    if (!reader.Number(8, entry.Dictionary) || !reader.Number(8, entry.LastUsed) ||
        !reader.Text(entry.Word) || entry.Word.empty() || !reader.Number(1, suggestions)) {
      aEntries.clear();
      return false;
    }
    // The count was read from one byte, so this makes at most 255 strings.
    entry.Suggestions.resize(suggestions);
    for (std::string& suggestion : entry.Suggestions) {
      if (!reader.Text(suggestion)) {
        aEntries.clear();
        return false;
      }
    }
    aEntries.push_back(std::move(entry));
  }
  if (!reader.AtEnd()) aEntries.clear();
  return reader.AtEnd();
}

// The body is made first because the header holds its length and hash. One entry "teh" with the
// suggestion "the" takes 8 + 8 + 5 + 1 + 5 = 27 bytes; with the 4-byte count the body is 31, and
// with the header the file is 55.
std::string TSuggestionCache::Serialize(const std::vector<TEntry>& aEntries) {
  std::string body;
  PutNumber(body, aEntries.size(), 4);
  auto text = [&body](const std::string& aText) {
    PutNumber(body, aText.size(), 2);
    body += aText;
  };
  for (const TEntry& entry : aEntries) {
    PutNumber(body, entry.Dictionary, 8);
    PutNumber(body, entry.LastUsed, 8);
    text(entry.Word);
    PutNumber(body, entry.Suggestions.size(), 1);
    for (const std::string& suggestion : entry.Suggestions) text(suggestion);
  }
  std::string bytes(kMagic);
  PutNumber(bytes, body.size(), 8);
  PutNumber(bytes, Fnv1a(body), 8);
  return bytes + body;
}

TSuggestionCache::TSuggestionCache(fs::path aFile, uint64_t aDictionary, size_t aMaxEntries)
    : FFile(std::move(aFile)),
      FDictionary(aDictionary),
      FMaxEntries(aMaxEntries),
      FNow(NowNanoseconds()) {
  std::vector<TEntry> entries;
  if (FFile.empty() || !platform::IsOwnDir(FFile.parent_path())) return;
  FLoadedWhole = Parse(ReadIfThere(FFile), entries);
  for (TEntry& entry : entries) {
    if (entry.Dictionary != FDictionary) continue;
    TKnown& known = FKnown[platform::Utf8ToUtf16(entry.Word)];
    // Should a word come twice, the newer time is kept, but the suggestions are those of the entry
    // read last.
    known.LastUsed = std::max(known.LastUsed, entry.LastUsed);
    known.Suggestions.clear();
    for (const std::string& suggestion : entry.Suggestions)
      known.Suggestions.push_back(platform::Utf8ToUtf16(suggestion));
  }
}

// Null means the word is not known; an empty list means it is known to have no suggestions. The
// pointer leads into FKnown, so a later Put of the same word changes what it shows.
const std::vector<std::u16string>* TSuggestionCache::Find(const std::u16string& aWord) {
  auto found = FKnown.find(aWord);
  if (found == FKnown.end()) return nullptr;
  TKnown& known = found->second;
  // Used 59 minutes before this run, an entry stays as it is; at 61 minutes it is refreshed and
  // Save has something to write. Adding on the left avoids the unsigned wrap that FNow - LastUsed
  // would give for a time in the future.
  if (known.LastUsed + kRefreshNanoseconds < FNow) {
    known.LastUsed = FNow;
    known.Changed = true;
  }
  return &known.Suggestions;
}

void TSuggestionCache::Put(const std::u16string& aWord, std::vector<std::u16string> aSuggestions) {
  TKnown& known = FKnown[aWord];
  known.Suggestions = std::move(aSuggestions);
  known.LastUsed = FNow;
  known.Changed = true;
}

void TSuggestionCache::Save() {
  if (FFile.empty()) return;
  if (std::none_of(FKnown.begin(), FKnown.end(), [](const auto& k) { return k.second.Changed; }))
    return;
  platform::EnsurePrivateDir(FFile.parent_path());
  // The lock is on a file of its own because the cache file gets replaced, and a lock on the old
  // one would not hold back a run that opens the new one. It is held until Save returns, so
  // reading, merging and writing form one step.
  const TFileLock lock(FFile.parent_path() / "suggestions.lock");

  // What other runs wrote since this one read the file stays, unless this run knows better.
  std::vector<TEntry> onDisk;
  Parse(ReadIfThere(FFile), onDisk);
  std::map<std::pair<uint64_t, std::string>, TEntry> merged;
  for (TEntry& entry : onDisk) {
    // The dictionary is part of the key, so other dictionaries' entries survive. The entry is
    // passed as a copy because the next line may still move it.
    auto [place, added] = merged.try_emplace({entry.Dictionary, entry.Word}, entry);
    if (!added && place->second.LastUsed < entry.LastUsed) place->second = std::move(entry);
  }
  for (const auto& [word, known] : FKnown) {
    // Words only loaded and not changed are left to what the file says now.
    if (!known.Changed || !Fits(word, known.Suggestions)) continue;
    TEntry entry{FDictionary, known.LastUsed, platform::Utf16ToUtf8(word), {}};
    for (const std::u16string& suggestion : known.Suggestions)
      entry.Suggestions.push_back(platform::Utf16ToUtf8(suggestion));
    auto [place, added] = merged.try_emplace({FDictionary, entry.Word}, entry);
    // Here an equal time lets this run win. An entry on disk with a later time stays.
    if (!added && place->second.LastUsed <= entry.LastUsed) place->second = std::move(entry);
  }
  std::vector<TEntry> entries;
  entries.reserve(merged.size());
  for (auto& [key, entry] : merged) entries.push_back(std::move(entry));
  // The most recently used first; what does not fit goes.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.LastUsed > b.LastUsed; });
  // The limit counts all dictionaries together: with room for 2 and times 30, 10 and 20, the entry
  // of time 10 goes.
  if (entries.size() > FMaxEntries) entries.resize(FMaxEntries);
  platform::WriteFileAtomically(FFile, Serialize(entries));
  for (auto& [word, known] : FKnown) known.Changed = false;
}

}  // namespace vettra::host
