#ifndef NUV_CORE_SPINTHENSLEEPLOCK_H
#define NUV_CORE_SPINTHENSLEEPLOCK_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace nuv::detail {

/// A lock that is mostly held briefly: for one log event, with a write to the output in it.
/// A thread that finds it held spins, watching it and letting other threads run between
/// rounds of watching, and goes to sleep only when it stays held longer (a failure's tone, an
/// output that blocks). A lock whose waiters sleep at once costs each release that finds one
/// a system call to wake it; with several threads logging at a time those wake-ups cost more
/// than the writes.
class SpinThenSleepLock {
public:
  void lock() {
    for (int round = 0; round < watchRounds; ++round) {
      if (tryLock())
        return;
      for (int watched = 0; watched < roundLength && held.load(std::memory_order_relaxed); ++watched) {
      }
      std::this_thread::yield();
    }
    // The count of sleepers goes up before the lock is tried once more, and a release clears
    // the lock before it reads the count, both in one order for all threads: either the
    // release sees this sleeper and wakes it, or this try finds the lock free.
    std::unique_lock<std::mutex> sleeping(sleepMutex);
    ++sleepers;
    awake.wait(sleeping, [this] { return !held.exchange(true); });
    --sleepers;
  }

  void unlock() {
    held.store(false);
    if (sleepers.load() > 0) {
      const std::lock_guard<std::mutex> waking(sleepMutex);
      awake.notify_one();
    }
  }

private:
  /// Rounds of watching, each a few microseconds, before a waiter sleeps.
  static constexpr int watchRounds = 5000;
  static constexpr int roundLength = 64;

  /// Looks before it tries, so that watching threads do not take the lock's cache line from
  /// its holder.
  bool tryLock() { return !held.load(std::memory_order_relaxed) && !held.exchange(true); }

  std::atomic<bool> held{false};
  std::atomic<int> sleepers{0};
  std::mutex sleepMutex;
  std::condition_variable awake;
};

} // namespace nuv::detail

#endif
