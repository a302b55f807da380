#ifndef NUV_CORE_TICKETLOCK_H
#define NUV_CORE_TICKETLOCK_H

// A lock that serves threads in the order they asked for it, mostly held briefly: for one log
// event, with a write to the output in it. Passing the lock to another processor costs far more
// than a hold (what the holder wrote moves with it), so a thread served has a turn of a few
// holds: released while others wait, the lock stays kept for it, and it takes it again at once
// should it come back within the grace time. Turns of a few holds keep many threads logging
// nearly as fast as one.
//
// What it keeps true:
//   - One holder. The lock is held, kept or free: held by the thread whose ticket is served
//     (nowServing) or that took a kept lock; kept (keptSerial not 0) by nobody, released by its
//     holder for itself (keptFor); free when the ticket served is still to be drawn. A kept lock
//     is held again by the one thread whose exchange puts keptSerial back from the serial it read
//     to 0.
//   - Who may take a kept lock: the thread it was kept for, whenever it comes back, its turn
//     going on; and the next in line (ticket nowServing + 1), which then serves itself, once two
//     of its looks a grace time apart found the same keeping, or at once when its watch is over
//     and it would sleep. So while the next in line watches, a kept lock waits at most two grace
//     times for its thread. Nobody else takes it.
//   - When a turn ends: it begins when the thread's ticket is served and goes on through every
//     release that keeps the lock. A release serves the next ticket instead when it ends the
//     turn's sixth hold (holdsPerTurn), when nobody waits, when the turn time has passed since the
//     end of the turn's first hold, or when a waiter sleeps; the turn ends too when the next in
//     line takes the kept lock over. So no thread holds the lock more than six times in a row
//     while another waits, and tickets are served in the order drawn: nobody starves.
//   - Who sleeps and who wakes it: a waiter watches for its turn, the next in line closely, those
//     further back letting other threads run between their looks, and sleeps once it has watched
//     for the watch time (a long hold: a failure's tone, an output that blocks). It counts itself
//     among the sleepers before it looks at the ticket served and at a kept lock; a release
//     serves or keeps before it reads that count, both in one order for all threads. So either
//     the release sees the sleeper, and a keeping is withdrawn (unless the lock was taken over
//     already) and serving wakes the sleepers of the ticket served and of the one after it, or the
//     sleeper sees its turn, or a kept lock it may take, and does not sleep. Woken, a waiter holds
//     the lock or, come next in line from further back, watches again. While nobody sleeps, a
//     release makes no system call.
//
// The lock is made before any code runs and needs no destruction. ThreadSanitizer is told that
// each hold comes after the one before it, whichever way the lock passed between them.
#include "NoDestructor.h"
#include "ThisThread.h"
#include "ThreadSanitizer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>

namespace nuv::detail {

/// The ticket lock on a clock of the caller's choice: the steady clock (TicketLock), or a
/// test's, whose time passes only when the test says.
template <typename Clock> class BasicTicketLock {
public:
  constexpr BasicTicketLock() = default;
  BasicTicketLock(const BasicTicketLock&) = delete;
  BasicTicketLock& operator=(const BasicTicketLock&) = delete;

  void lock() {
    if (!retakeKept())
      takeTurn();
    threadSanitizer::acquire(this);
  }

  void unlock() {
    threadSanitizer::release(this);
    if (++holdsInTurn < holdsPerTurn && othersWait() && withinTurnTime() && keepForThisThread())
      return;
    serve(nowServing.load(std::memory_order_relaxed) + 1);
  }

  /// How many threads wait for the lock now.
  std::uint32_t waiting() const {
    const std::uint32_t drawn = nextTicket.load(std::memory_order_relaxed);
    const std::uint32_t served = nowServing.load(std::memory_order_relaxed);
    return drawn == served ? 0 : drawn - served - 1;
  }

  /// Holds in one thread's turn, while others wait, and how long the turn lasts at most: a
  /// turn of slow holds (a regular file's writes) is cut short.
  static constexpr int holdsPerTurn = 6;
  static constexpr std::chrono::nanoseconds turnTime{3000};
  /// How long a kept lock waits for its thread to come back, at least, twice at most: far
  /// longer than a thread takes from one log call to its next, shorter than a queue of turns.
  /// The next in line looks at the kept lock once per grace time.
  static constexpr std::chrono::nanoseconds graceTime{4000};
  /// How long a waiter watches before it sleeps: far longer than a queue of turns takes, also
  /// the queue of threads woken one after the other from a sleep, far shorter than a tone.
  static constexpr std::chrono::microseconds watchTime{1000};

private:
  /// Looks at the turn between two readings of the clock.
  static constexpr std::uint32_t looksPerClockReading = 16;
  /// Sleepers wait on the slot of their ticket, so that a release wakes the thread whose turn it
  /// is and, with more sleepers than slots, those that share its slot, who sleep again.
  static constexpr std::uint32_t slotCount = 32;

  /// Draws a ticket and waits for it to be served, which begins a turn.
  void takeTurn() {
    const std::uint32_t ticket = nextTicket.fetch_add(1, std::memory_order_relaxed);
    if (nowServing.load(std::memory_order_acquire) != ticket)
      waitForTurn(ticket);
    holdsInTurn = 0;
  }

  /// Whether the turn, timed from the end of its first hold, is still short of the turn time.
  bool withinTurnTime() {
    const typename Clock::time_point now = Clock::now();
    if (holdsInTurn == 1)
      turnStart = now;
    return now - turnStart < turnTime;
  }

  bool othersWait() const {
    return nextTicket.load(std::memory_order_relaxed) != nowServing.load(std::memory_order_relaxed) + 1;
  }

  /// Takes the lock kept for this thread, should there be one; true when it did.
  bool retakeKept() {
    const std::uintptr_t self = thisThread();
    if (keptFor.load(std::memory_order_relaxed) != self)
      return false;
    std::uint32_t kept = keptSerial.load(std::memory_order_acquire);
    // Read again after the serial: the thread it names now is the one that kept this serial,
    // or a later one.
    return kept != 0 && keptFor.load(std::memory_order_relaxed) == self &&
           keptSerial.compare_exchange_strong(kept, 0, std::memory_order_acquire);
  }

  /// Releases the lock for this thread alone, for the grace time; false when it is to be
  /// served on instead, true also when the next in line has taken it over already.
  bool keepForThisThread() {
    const std::uintptr_t self = thisThread();
    // Written only when it changes, so that the threads that read it on every lock keep their
    // copy of its line.
    if (keptFor.load(std::memory_order_relaxed) != self)
      keptFor.store(self, std::memory_order_relaxed);
    std::uint32_t serial = ++lastKeptSerial == 0 ? ++lastKeptSerial : lastKeptSerial;
    // Kept before the count of sleepers is read, as a sleeper counts itself before it looks
    // for a kept lock: the next in line could be one of them and miss the lock kept, so with
    // any the lock is served on.
    keptSerial.store(serial, std::memory_order_seq_cst);
    if (sleeping.load(std::memory_order_seq_cst) == 0)
      return true;
    return !keptSerial.compare_exchange_strong(serial, 0, std::memory_order_acquire);
  }

  /// Gives the lock to `next`, the ticket after the holder's.
  void serve(std::uint32_t next) {
    // Served before the counts of sleepers are read, and a sleeper counts itself before it
    // looks at the ticket served, both in one order for all threads: either this sees the
    // sleeper and wakes it, or the sleeper sees what it waits for and does not sleep.
    nowServing.store(next, std::memory_order_seq_cst);
    wakeFor(next);
  }

  /// Wakes the thread of the ticket now served and the one next in line, should they sleep:
  /// the next in line watches again, so that the turn after this one passes as fast as the
  /// turns before the long hold that put them to sleep.
  void wakeFor(std::uint32_t served) {
    if (sleeping.load(std::memory_order_seq_cst) > 0)
      wake(served);
  }

  [[gnu::noinline]] void wake(std::uint32_t served) {
    Sleepers& sleepers = sharedSleepers();
    const std::lock_guard<std::mutex> guard(sleepers.mutex);
    sleepers.slots[served % slotCount].notify_all();
    sleepers.slots[(served + 1) % slotCount].notify_all();
  }

  [[gnu::noinline]] void waitForTurn(std::uint32_t ticket) {
    while (!watchForTurn(ticket) && !sleepUntilNearer(ticket)) {
    }
  }

  /// Watches for the ticket's turn: true once it holds the lock, false when the watch time has
  /// passed first.
  bool watchForTurn(std::uint32_t ticket) {
    const typename Clock::time_point start = Clock::now();
    typename Clock::time_point lastLook = start;
    std::uint32_t watchedKept = 0;
    for (std::uint32_t look = 1;; ++look) {
      const std::uint32_t served = nowServing.load(std::memory_order_acquire);
      if (served == ticket)
        return true;
      if (ticket - served > 1)
        std::this_thread::yield();
      else
        relax();
      if (look % looksPerClockReading != 0)
        continue;
      const typename Clock::time_point now = Clock::now();
      // The next in line looks at a kept lock once per grace time: the holder writes it at
      // every hold of its turn, and each look takes that line from it. A lock kept at two
      // looks in a row under the same serial has waited out its grace time.
      if (ticket - served == 1 && now - lastLook >= graceTime) {
        lastLook = now;
        const std::uint32_t kept = keptSerial.load(std::memory_order_relaxed);
        if (kept != 0 && kept == watchedKept && takeOver(kept, ticket))
          return true;
        watchedKept = kept;
      }
      if (now - start > watchTime)
        return false;
    }
  }

  /// The next in line takes over a lock kept past its grace time, or before it sleeps;
  /// true when it did.
  bool takeOver(std::uint32_t kept, std::uint32_t ticket) {
    if (!keptSerial.compare_exchange_strong(kept, 0, std::memory_order_acquire))
      return false;
    nowServing.store(ticket, std::memory_order_seq_cst);
    wakeFor(ticket);
    return true;
  }

  /// Sleeps until the ticket is served (true), or until it has come next in line from further
  /// back (false: it watches again); the next in line takes over a kept lock (true).
  bool sleepUntilNearer(std::uint32_t ticket) {
    for (;;) {
      Sleepers& sleepers = sharedSleepers();
      std::unique_lock<std::mutex> guard(sleepers.mutex);
      sleeping.fetch_add(1, std::memory_order_seq_cst);
      const bool fromFurther = ticket - nowServing.load(std::memory_order_seq_cst) > 1;
      std::uint32_t kept = 0;
      sleepers.slots[ticket % slotCount].wait(guard, [this, ticket, fromFurther, &kept] {
        const std::uint32_t served = nowServing.load(std::memory_order_seq_cst);
        kept = ticket - served == 1 ? keptSerial.load(std::memory_order_seq_cst) : 0;
        return served == ticket || (ticket - served == 1 && (fromFurther || kept != 0));
      });
      sleeping.fetch_sub(1, std::memory_order_relaxed);
      guard.unlock();
      if (nowServing.load(std::memory_order_acquire) == ticket)
        return true;
      if (kept == 0)
        return false;
      if (takeOver(kept, ticket))
        return true;
    }
  }

  /// Where the sleepers of every ticket lock on this clock wait, made at the first sleep: a
  /// thread woken for another lock's ticket that shares its slot sleeps again.
  struct Sleepers {
    std::mutex mutex;
    std::condition_variable slots[slotCount];
  };
  static Sleepers& sharedSleepers() {
    static NoDestructor<Sleepers> shared;
    return *shared;
  }

  /// Tells the processor that this is a wait, sparing the core's other thread and the memory
  /// order machinery while it watches.
  static void relax() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#endif
  }

  /// Each group on a line of its own. Drawn by every thread that comes:
  alignas(64) std::atomic<std::uint32_t> nextTicket{0};
  /// Watched by the waiters, and read by every release:
  alignas(64) std::atomic<std::uint32_t> nowServing{0};
  std::atomic<int> sleeping{0};
  /// Written by the holder at every hold: a lock kept for its thread, by the serial of the
  /// keeping (0 when none is), and the holds of its turn.
  alignas(64) std::atomic<std::uint32_t> keptSerial{0};
  std::uint32_t lastKeptSerial = 0;
  int holdsInTurn = 0;
  typename Clock::time_point turnStart;
  /// The thread a lock was last kept for, read by every thread that comes.
  alignas(64) std::atomic<std::uintptr_t> keptFor{0};
};

using TicketLock = BasicTicketLock<std::chrono::steady_clock>;

static_assert(std::is_trivially_destructible_v<TicketLock>, "the lock outlives every clean-up");

} // namespace nuv::detail

#endif
