#pragma once

// Work of a large run shared out among threads (a report's rows, the tokenizing of many
// segments). Small runs stay on the calling thread.

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vettra {

// The processors this process may run on, which a container or taskset may make fewer than
// the machine's.
inline size_t AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<size_t>(CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// How many threads `items` are worth when each should have at least `perThread` of them, and
// at most `most`.
inline size_t ThreadsFor(size_t items, size_t perThread, size_t most = SIZE_MAX) {
  return std::clamp<size_t>(items / perThread, 1, std::min<size_t>(most, AvailableCores()));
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

// Batches made side by side while more are still being added: Add(batch) hands one to the next
// free thread, each thread keeping a State of its own from batch to batch, and Finish gives every
// result to take(result) on the calling thread, in the order the batches were added. On one
// thread a batch is made at once, inside Add. The threads make at most `aAhead` batches that
// Finish has not taken yet, so that results need not pile up while they wait for it. The first
// error of a batch or of take stops the work and reaches the caller of Finish; destroying the
// stream before Finish stops the work and drops what was made.
template <typename State, typename Batch, typename Result>
class TInOrderStream {
 public:
  using TMake = std::function<Result(State&, Batch&)>;

  TInOrderStream(size_t aThreads, TMake aMake, size_t aAhead = SIZE_MAX)
      : FThreads(aThreads), FAhead(std::max<size_t>(aAhead, 1)), FMake(std::move(aMake)) {}
  ~TInOrderStream() { Stop(); }
  TInOrderStream(const TInOrderStream&) = delete;
  TInOrderStream& operator=(const TInOrderStream&) = delete;

  void Add(Batch aBatch) {
    if (FThreads <= 1) {
      // The error waits for Finish, as it would on another thread.
      if (FFailure) return;
      FDone.emplace_back();
      try {
        FDone.back().emplace(FMake(FInlineState, aBatch));
      } catch (...) {
        FFailure = std::current_exception();
      }
      return;
    }
    {
      const std::lock_guard guard(FLock);
      FQueue.push_back(std::move(aBatch));
      FDone.emplace_back();
    }
    // The workers start with the first batch, one more for each batch while there are fewer
    // than the threads allowed.
    if (FWorkers.size() < FThreads && FWorkers.size() < FDone.size()) {
      try {
        FWorkers.emplace_back([this] { Work(); });
      } catch (...) {
        // Fewer threads do the work as well; none would leave the batch unmade.
        if (FWorkers.empty()) throw;
      }
    }
    FWork.notify_one();
  }

  template <typename Take>
  void Finish(Take aTake) {
    // However Finish ends, no thread goes on working.
    struct TStopAtEnd {
      TInOrderStream& Stream;
      ~TStopAtEnd() { Stream.Stop(); }
    } stopAtEnd{*this};
    for (size_t b = 0; b < FDone.size(); ++b) {
      std::optional<Result> result;
      bool heldBack = false;
      {
        std::unique_lock guard(FLock);
        FReady.wait(guard, [&] { return FDone[b].has_value() || FFailure; });
        if (!FDone[b]) std::rethrow_exception(FFailure);
        result.swap(FDone[b]);
        // A thread may be waiting for this room.
        heldBack = FNext < FQueue.size() && FNext - FTaken == FAhead;
        ++FTaken;
      }
      if (heldBack) FWork.notify_one();
      aTake(std::move(*result));
    }
  }

 private:
  void Work() {
    State state;
    for (;;) {
      Batch batch;
      size_t b = 0;
      {
        std::unique_lock guard(FLock);
        FWork.wait(guard,
                   [&] { return FStop || (FNext < FQueue.size() && FNext - FTaken < FAhead); });
        if (FStop) return;
        b = FNext++;
        batch = std::move(FQueue[b]);
      }
      try {
        Result result = FMake(state, batch);
        const std::lock_guard guard(FLock);
        FDone[b].emplace(std::move(result));
      } catch (...) {
        const std::lock_guard guard(FLock);
        if (!FFailure) FFailure = std::current_exception();
        FStop = true;
        FWork.notify_all();
      }
      FReady.notify_all();
    }
  }

  void Stop() {
    {
      const std::lock_guard guard(FLock);
      FStop = true;
    }
    FWork.notify_all();
    for (std::thread& worker : FWorkers) worker.join();
    FWorkers.clear();
  }

  const size_t FThreads;
  const size_t FAhead;  // batches made or being made that Finish has not taken
  const TMake FMake;
  State FInlineState;  // the one thread's, when there is only the caller's
  std::mutex FLock;
  std::condition_variable FWork;   // a batch to make, or the end
  std::condition_variable FReady;  // a result made, or an error
  std::vector<Batch> FQueue;       // under the lock, as FDone, FNext, FTaken, FStop, FFailure
  std::vector<std::optional<Result>> FDone;
  size_t FNext = 0;
  size_t FTaken = 0;
  bool FStop = false;
  std::exception_ptr FFailure;
  std::vector<std::thread> FWorkers;  // the caller's only
};

// make(state, begin, end) for batches of [0, count) on `threads` threads that each keep a State of
// their own from batch to batch (buffers, answers remembered); each result goes to take(result)
// on the calling thread, in batch order, as soon as it and those before it are done. The threads
// keep at most two batches each ahead of take, so that results do not pile up. The first error
// of a batch or of take stops the work and reaches the caller.
template <typename State, typename Make, typename Take>
void InOrderWork(size_t count, size_t batch, size_t threads, Make make, Take take) {
  using TResult = decltype(make(std::declval<State&>(), size_t{0}, size_t{0}));
  using TRange = std::pair<size_t, size_t>;
  if (threads <= 1 || count <= batch) {
    // Each batch is taken as soon as it is made: on one thread the stream would make them all
    // before the first is taken.
    State state;
    for (size_t first = 0; first < count; first += batch)
      take(make(state, first, std::min(count, first + batch)));
    return;
  }
  TInOrderStream<State, TRange, TResult> stream(
      threads,
      [&make](State& aState, TRange& aRange) { return make(aState, aRange.first, aRange.second); },
      threads * 2);
  for (size_t first = 0; first < count; first += batch)
    stream.Add({first, std::min(count, first + batch)});
  stream.Finish(std::move(take));
}

}  // namespace vettra
