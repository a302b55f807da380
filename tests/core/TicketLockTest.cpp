// The output lock on its own: threads get it one at a time, in the order they asked for it,
// also those that slept through a long hold.
#include "TicketLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using nuv::detail::TicketLock;

void waitUntilWaiting(const TicketLock& lock, std::uint32_t waiters) {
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

} // namespace
