#pragma once

// The dictionary's verdicts on words, shared by every thread that checks: a word is asked once
// in a run, whichever thread meets it first. Split into shards each behind a lock of its own, so
// that threads looking up different words seldom wait for each other, and never for the
// dictionary.

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vettra {

class TSharedAnswers {
 public:
  std::optional<bool> Find(std::u16string_view aWord) const {
    const size_t hash = Hash(aWord);
    const TShard& shard = ShardOf(hash);
    const std::lock_guard guard(shard.Lock);
    const auto found = shard.Answers.find(aWord);
    if (found == shard.Answers.end()) return std::nullopt;
    return found->second;
  }

  void Remember(std::u16string_view aWord, bool aKnown) {
    TShard& shard = ShardOf(Hash(aWord));
    const std::lock_guard guard(shard.Lock);
    shard.Answers.emplace(aWord, aKnown);
  }

  void Clear() {
    for (TShard& shard : FShards) {
      const std::lock_guard guard(shard.Lock);
      shard.Answers.clear();
    }
  }

 private:
  struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view aText) const { return Hash(aText); }
  };
  // Each shard on cache lines of its own, so that a lock taken does not slow its neighbour's.
  struct alignas(64) TShard {
    mutable std::mutex Lock;
    std::unordered_map<std::u16string, bool, TTextHash, std::equal_to<>> Answers;
  };
  static constexpr size_t kShards = 64;

  static size_t Hash(std::u16string_view aText) { return std::hash<std::u16string_view>{}(aText); }
  // The high bits choose the shard, so that they do not repeat the low bits each map buckets by.
  const TShard& ShardOf(size_t aHash) const { return FShards[(aHash >> 58) % kShards]; }
  TShard& ShardOf(size_t aHash) { return FShards[(aHash >> 58) % kShards]; }

  std::array<TShard, kShards> FShards;
};

}  // namespace vettra
