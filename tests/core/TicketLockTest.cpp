// The output lock on its own: threads get it one at a time, in the order they asked for it,
// also those that slept through a long hold; on a clock that stands still but when a test
// moves it, a kept lock goes to the next in line only once its grace has passed, and a turn
// lasts six holds while another waits.
#include "TicketLock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <ratio>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nuv::detail::TicketLock;

template <typename Lock> void waitUntilWaiting(const Lock& lock, std::uint32_t waiters) {
  while (lock.waiting() < waiters)
    std::this_thread::yield();
}

TEST(TicketLock, ThreadsAreServedInTheOrderTheyAsked) {
  constexpr int threads = 12;
  TicketLock lock;
  std::vector<int> served;
  std::vector<std::thread> waiters;

  lock.lock();
  for (int t = 0; t < threads; ++t) {
    waiters.emplace_back([&lock, &served, t] {
      const std::lock_guard<TicketLock> hold(lock);
      served.push_back(t);
    });
    // The next one comes only once this one waits.
    waitUntilWaiting(lock, static_cast<std::uint32_t>(t + 1));
  }
  // Held as long as a failure's tone, so that the waiters go to sleep.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  lock.unlock();
  for (std::thread& waiter : waiters)
    waiter.join();

  std::vector<int> inOrder;
  for (int t = 0; t < threads; ++t)
    inOrder.push_back(t);
  EXPECT_EQ(served, inOrder);
  EXPECT_EQ(lock.waiting(), 0u);
}

// Every thread keeps taking the lock at once again, and one holds it as long as a tone while
// the others wait: none of them ever holds it with another, and none is left out.
TEST(TicketLock, ManyThreadsHoldItOneAtATimeThroughALongHold) {
  constexpr int threads = 16;
  constexpr int holds = 2000;
  TicketLock lock;
  long counted = 0;
  std::atomic<int> holders{0};
  std::atomic<int> overlaps{0};
  std::vector<int> holdsOf(threads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < holds; ++i) {
        const std::lock_guard<TicketLock> hold(lock);
        if (holders.fetch_add(1) != 0)
          ++overlaps;
        ++counted;
        ++holdsOf[t];
        if (t == 0 && i == holds / 2)
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holders.fetch_sub(1);
      }
    });
  }
  for (std::thread& worker : workers)
    worker.join();

  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(counted, static_cast<long>(threads) * holds);
  for (int t = 0; t < threads; ++t)
    EXPECT_EQ(holdsOf[t], holds) << "thread " << t;
}


/// A clock whose time passes only when a test moves it, and that counts its readings: a waiter
/// reads it between its looks at the lock, so the count tells that it has looked.
struct ManualClock {
  using rep = std::int64_t;
  using period = std::nano;
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ManualClock>;
  static constexpr bool is_steady = true;

  static time_point now() {
    readings.fetch_add(1);
    return time_point(duration(nanoseconds.load()));
  }

  static inline std::atomic<rep> nanoseconds{0};
  static inline std::atomic<std::uint64_t> readings{0};
};

using ClockedLock = nuv::detail::BasicTicketLock<ManualClock>;

/// Ends the process should the test not end within a minute, far longer than any load delays
/// it: a lock that never passed on would leave the test's threads waiting for ever.
class TimeLimit {
public:
  TimeLimit()
      : watcher([this] {
          std::unique_lock<std::mutex> guard(mutex);
          if (!ended.wait_for(guard, std::chrono::minutes(1), [this] { return done; })) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s did not end within a minute\n",
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::abort();
          }
        }) {}
  ~TimeLimit() {
    {
      const std::lock_guard<std::mutex> guard(mutex);
      done = true;
    }
    ended.notify_one();
    watcher.join();
  }
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;

private:
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread watcher;
};

class ClockedTicketLock : public ::testing::Test {
protected:
  void SetUp() override { ManualClock::nanoseconds = 0; }

  static void setTime(std::chrono::nanoseconds time) { ManualClock::nanoseconds = time.count(); }

  static void waitUntil(const std::atomic<bool>& seen) {
    while (!seen)
      std::this_thread::yield();
  }

  TimeLimit limit;
};

/// A thread that takes the lock once, noting the time when it holds it.
class Waiter {
public:
  explicit Waiter(ClockedLock& lock)
      : thread([this, &lock] {
          const std::lock_guard<ClockedLock> hold(lock);
          heldAt = std::chrono::nanoseconds(ManualClock::nanoseconds);
          held = true;
        }) {}
  ~Waiter() { thread.join(); }
  Waiter(const Waiter&) = delete;

  /// Returns once the waiter, the one thread that reads the clock meanwhile, has read it twice
  /// more, and so looked at the lock a full round at the time set before; or once it holds it.
  void waitForALook() const {
    const std::uint64_t seen = ManualClock::readings;
    while (ManualClock::readings < seen + 2 && !held)
      std::this_thread::yield();
  }

  Waiter& operator=(const Waiter&) = delete;

  std::atomic<bool> held{false};
  std::chrono::nanoseconds heldAt{-1};

private:
  std::thread thread;
};

// The holder releases the lock while another waits: it stays kept for the holder, who takes it
// again at once, and the next in line, which looks at it once per grace time, takes it over at
// the second look that finds the same keeping.
TEST_F(ClockedTicketLock, TheNextInLineTakesOverAKeptLockOnlyOnceItsGraceHasPassed) {
  constexpr std::chrono::nanoseconds grace = ClockedLock::graceTime;
  ClockedLock lock;
  lock.lock();
  Waiter waiter(lock);
  waitUntilWaiting(lock, 1);
  waiter.waitForALook();

  lock.unlock();
  waiter.waitForALook();
  EXPECT_FALSE(waiter.held) << "kept for the thread that released it";
  lock.lock();
  EXPECT_EQ(lock.waiting(), 1u) << "taken again at once, ahead of the waiter";
  lock.unlock();

  struct Moment {
    std::chrono::nanoseconds time;
    const char* why;
  };
  for (const Moment moment : {Moment{grace - 1ns, "before its first look"}, Moment{grace, "the first look finds it kept"},
                              Moment{2 * grace - 1ns, "a grace time since the first look has not passed"}}) {
    setTime(moment.time);
    waiter.waitForALook();
    EXPECT_FALSE(waiter.held) << "still kept at " << moment.time.count() << " ns: " << moment.why;
  }
  setTime(2 * grace);
  waitUntil(waiter.held);
  EXPECT_EQ(waiter.heldAt, 2 * grace);
}

// A turn that has lasted the turn time since the end of its first hold ends at the next
// release, however few its holds, and the next in line is served.
TEST_F(ClockedTicketLock, TheTurnTimeEndsATurn) {
  ClockedLock lock;
  lock.lock();
  Waiter waiter(lock);
  waitUntilWaiting(lock, 1);
  lock.unlock();
  lock.lock();
  setTime(ClockedLock::turnTime - 1ns);
  lock.unlock();
  lock.lock();
  EXPECT_FALSE(waiter.held) << "taken again within the turn time";

  setTime(ClockedLock::turnTime);
  lock.unlock();
  EXPECT_EQ(lock.waiting(), 0u) << "served on";
  waitUntil(waiter.held);
  EXPECT_EQ(waiter.heldAt, ClockedLock::turnTime);
}

// Two threads take the lock again and again while time stands still, so that only the count
// of holds ends a turn: neither holds it more than six times in a row while the other waits,
// and whenever the other waited, the holder's run lasted the six holds of its turn.
TEST_F(ClockedTicketLock, WhileAnotherWaitsATurnIsSixHolds) {
  constexpr int holdsEach = 300;
  constexpr int threads = 2;
  ClockedLock lock;
  struct Hold {
    int thread;
    bool otherWaited;
  };
  std::vector<Hold> holds;
  holds.reserve(threads * holdsEach);
  std::atomic<int> finished{0};

  lock.lock();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < holdsEach; ++i) {
        const std::lock_guard<ClockedLock> hold(lock);
        holds.push_back({t, lock.waiting() > 0});
      }
      ++finished;
    });
  }
  waitUntilWaiting(lock, threads);
  // This thread's own turn ends by its time, and the first worker is served, the other behind
  // it; time then stands still again.
  lock.unlock();
  lock.lock();
  setTime(ClockedLock::turnTime);
  lock.unlock();
  // The lock may be kept for the worker that has done; once time passes, the other takes it.
  while (finished == 0)
    std::this_thread::yield();
  setTime(std::chrono::seconds(1));
  for (std::thread& worker : workers)
    worker.join();

  ASSERT_EQ(holds.size(), static_cast<std::size_t>(threads * holdsEach));
  struct Run {
    int thread;
    int holds;
    int whileOtherWaited;
  };
  std::vector<Run> runs;
  for (const Hold& hold : holds) {
    if (runs.empty() || runs.back().thread != hold.thread)
      runs.push_back({hold.thread, 0, 0});
    ++runs.back().holds;
    runs.back().whileOtherWaited += hold.otherWaited ? 1 : 0;
  }
  int handedOn = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    EXPECT_LE(run.whileOtherWaited, ClockedLock::holdsPerTurn) << "run " << r << " of thread " << run.thread;
    const bool threadsLastRun = std::none_of(runs.begin() + static_cast<std::ptrdiff_t>(r) + 1, runs.end(),
                                             [&run](const Run& later) { return later.thread == run.thread; });
    if (run.whileOtherWaited > 0 && !threadsLastRun) {
      ++handedOn;
      EXPECT_GE(run.holds, ClockedLock::holdsPerTurn) << "run " << r << " of thread " << run.thread;
    }
  }
  EXPECT_GT(handedOn, 0);
}

} // namespace
