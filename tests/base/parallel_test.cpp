// The thread helpers: results in the order the work was given whatever order the threads finish
// in, the first error reaching the caller, work stopped when the caller gives up.

#include "base/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/brief_lock.h"

namespace vettra {
namespace {

using namespace std::chrono_literals;

// What a thread keeps from batch to batch: how many it made.
struct TMade {
  int Batches = 0;
};

struct TBatch {
  int Number = -1;
  int DelayMs = 0;  // later batches finish first when they are quicker
  bool Fails = false;
};

struct TResult {
  int Number = -1;
  int MadeBefore = 0;  // batches this thread made before this one
};

using TStream = TInOrderStream<TMade, TBatch, TResult>;

TStream::TMake MakeSlowly(std::atomic<int>* aMade = nullptr) {
  return [aMade](TMade& aState, TBatch& aBatch) {
    std::this_thread::sleep_for(std::chrono::milliseconds(aBatch.DelayMs));
    if (aBatch.Fails) throw std::runtime_error("batch " + std::to_string(aBatch.Number));
    if (aMade) ++*aMade;
    return TResult{aBatch.Number, aState.Batches++};
  };
}

class InOrderStreamTest : public ::testing::TestWithParam<size_t> {};

TEST_P(InOrderStreamTest, ResultsComeInTheOrderOfTheBatches) {
  TStream stream(GetParam(), MakeSlowly());
  for (int b = 0; b < 40; ++b) stream.Add({b, (40 - b) % 7});
  std::vector<int> order;
  int madeBefore = 0;
  stream.Finish([&](TResult aResult) {
    order.push_back(aResult.Number);
    madeBefore += aResult.MadeBefore;
  });
  std::vector<int> expected(40);
  for (int b = 0; b < 40; ++b) expected[b] = b;
  EXPECT_EQ(order, expected);
  // Every thread kept its state: on one thread the batches before each one add up to 0+1+...+39.
  if (GetParam() == 1) {
    EXPECT_EQ(madeBefore, 39 * 40 / 2);
  }
  EXPECT_GT(madeBefore, 0);
}

TEST_P(InOrderStreamTest, TheFirstErrorReachesFinishAndNothingAfterItIsTaken) {
  TStream stream(GetParam(), MakeSlowly());
  for (int b = 0; b < 30; ++b) stream.Add({b, b == 10 ? 5 : 1, b == 10 || b == 20});
  std::vector<int> taken;
  try {
    stream.Finish([&](TResult aResult) { taken.push_back(aResult.Number); });
    ADD_FAILURE() << "Finish returned";
  } catch (const std::runtime_error& error) {
    // Batch 20 may fail first on another thread; either error is the check's.
    const std::string what = error.what();
    EXPECT_TRUE(what == "batch 10" || what == "batch 20") << what;
  }
  ASSERT_LE(taken.size(), 10u);
  for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], static_cast<int>(i));
}

TEST_P(InOrderStreamTest, AnErrorOfTheTakerStopsTheWork) {
  std::atomic<int> made{0};
  TStream stream(GetParam(), MakeSlowly(&made));
  for (int b = 0; b < 200; ++b) stream.Add({b, 1});
  EXPECT_THROW(stream.Finish([](TResult aResult) {
    if (aResult.Number == 2) throw std::logic_error("taker");
  }),
               std::logic_error);
  // Finish has returned: no thread is left making batches.
  const int afterFinish = made;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(made, afterFinish);
  // On the caller's thread every batch was made as it was added.
  if (GetParam() > 1) {
    EXPECT_LT(afterFinish, 200);
  }
}

// The caller gives up (the host ends the run without asking for results): the stream goes at
// once, while its threads are still busy, and nothing more is made.
TEST_P(InOrderStreamTest, DestroyedBeforeFinishItStopsTheWork) {
  std::atomic<int> made{0};
  const auto started = std::chrono::steady_clock::now();
  {
    TStream stream(GetParam(), MakeSlowly(&made));
    for (int b = 0; b < (GetParam() == 1 ? 3 : 400); ++b) stream.Add({b, 5});
  }
  const int afterEnd = made;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(made, afterEnd);
  if (GetParam() > 1) {
    EXPECT_LT(afterEnd, 400);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  }
}

TEST_P(InOrderStreamTest, NoBatchAtAll) {
  TStream stream(GetParam(), MakeSlowly());
  int taken = 0;
  stream.Finish([&](TResult) { ++taken; });
  EXPECT_EQ(taken, 0);
}

// The indexed form, which takes while the threads work: however slow take is, they stay at most
// two batches each ahead of it, and every index is made once, in order.
TEST_P(InOrderStreamTest, IndexedWorkStaysAFewBatchesAheadOfTake) {
  const size_t threads = GetParam();
  std::atomic<size_t> made{0};
  size_t taken = 0;
  size_t mostAhead = 0;
  std::vector<size_t> indices;
  InOrderWork<TMade>(
      121, 2, threads,
      [&](TMade&, size_t aBegin, size_t aEnd) {
        ++made;
        std::vector<size_t> batch;
        for (size_t i = aBegin; i < aEnd; ++i) batch.push_back(i);
        return batch;
      },
      [&](const std::vector<size_t>& aBatch) {
        ++taken;
        std::this_thread::sleep_for(1ms);
        mostAhead = std::max(mostAhead, made - taken);
        indices.insert(indices.end(), aBatch.begin(), aBatch.end());
      });
  std::vector<size_t> expected(121);
  std::iota(expected.begin(), expected.end(), size_t{0});
  EXPECT_EQ(indices, expected);
  EXPECT_LE(mostAhead, 2 * threads);
  if (threads > 1) {
    EXPECT_GT(mostAhead, 0u);
  }
}

// take fails while the threads wait for it to make room: they stop, and none goes on working.
TEST_P(InOrderStreamTest, AnErrorOfTakeWhileTheThreadsWaitForRoomStopsThem) {
  const size_t threads = GetParam();
  std::atomic<size_t> made{0};
  EXPECT_THROW(InOrderWork<TMade>(
                   200, 1, threads,
                   [&](TMade&, size_t aBegin, size_t) {
                     ++made;
                     return aBegin;
                   },
                   [](size_t aBegin) {
                     if (aBegin < 3) return;
                     std::this_thread::sleep_for(10ms);
                     throw std::logic_error("taker");
                   }),
               std::logic_error);
  const size_t afterEnd = made;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(made, afterEnd);
  // Batch 3 was being taken: the threads had room for two batches each beyond it.
  EXPECT_LE(afterEnd, 4 + 2 * threads);
}

INSTANTIATE_TEST_SUITE_P(Threads, InOrderStreamTest, ::testing::Values(1, 4),
                         [](const auto& aInfo) {
                           return aInfo.param == 1 ? "OnTheCaller" : "OnFourThreads";
                         });

// A counter that is not atomic stays exact when every increment holds the lock.
TEST(BriefLockTest, OneHolderAtATime) {
  TBriefLock lock;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        const std::lock_guard guard(lock);
        const long seen = counter;
        counter = seen + 1;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 8 * 20000);
  EXPECT_TRUE(lock.try_lock());
  EXPECT_FALSE(lock.try_lock());
  lock.unlock();
}

}  // namespace
}  // namespace vettra
