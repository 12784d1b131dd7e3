#pragma once

// Work of a large run shared out among threads (a report's rows, the tokenizing of many
// segments). Small runs stay on the calling thread.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace vettra {

// How many threads `items` are worth when each should have at least `perThread` of them, and
// at most `most`.
inline size_t ThreadsFor(size_t items, size_t perThread, size_t most = SIZE_MAX) {
  return std::clamp<size_t>(
      items / perThread, 1,
      std::min<size_t>(most, std::max(1u, std::thread::hardware_concurrency())));
}

// Starts work on a thread of its own where one can be had, else when its result is asked for.
template <typename F>
auto Start(F work) {
  return std::async(std::launch::async | std::launch::deferred, std::move(work));
}

// make(begin, end) for batches of [0, count), several side by side; each result goes to
// take(result) in batch order, on at most `most` threads. Batches stay small, so that little
// waits to be taken.
template <typename Make, typename Take>
void InOrderBatches(size_t count, size_t batch, Make make, Take take, size_t most = SIZE_MAX) {
  const size_t threads = ThreadsFor(count, batch, most);
  for (size_t first = 0; first < count; first += threads * batch) {
    std::vector<std::future<decltype(make(size_t{0}, size_t{0}))>> results;
    for (size_t b = first; b < std::min(count, first + threads * batch); b += batch) {
      const size_t end = std::min(count, b + batch);
      if (threads == 1) {
        take(make(b, end));
      } else {
        results.push_back(Start([&make, b, end] { return make(b, end); }));
      }
    }
    for (auto& result : results) take(result.get());
  }
}

}  // namespace vettra
