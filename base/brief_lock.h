#pragma once

// A lock for work of a few microseconds that many threads want at once (one dictionary behind
// every checking thread). A waiting thread spins a little and then yields instead of sleeping:
// with a blocking mutex, putting a waiter to sleep and waking it costs more than the work it
// waits for, and the threads queue behind each other.

#include <atomic>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vettra {

class TBriefLock {
 public:
  void lock() noexcept {
    for (int spins = 0; FHeld.exchange(true, std::memory_order_acquire);) {
      // Reading, not writing, while the lock is held keeps its cache line shared.
      while (FHeld.load(std::memory_order_relaxed)) {
        if (++spins < kSpinsBeforeYield) {
          Pause();
        } else {
          // The holder may have lost its processor: give it one.
          std::this_thread::yield();
        }
      }
    }
  }
  bool try_lock() noexcept { return !FHeld.exchange(true, std::memory_order_acquire); }
  void unlock() noexcept { FHeld.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpinsBeforeYield = 200;
  static void Pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
  }
  std::atomic<bool> FHeld{false};
};

}  // namespace vettra
