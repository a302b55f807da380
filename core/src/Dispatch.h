#ifndef NUV_CORE_DISPATCH_H
#define NUV_CORE_DISPATCH_H

#include "TicketLock.h"
#include "ThisThread.h"

#include <atomic>
#include <cstdint>

namespace nuv::detail {

/// The log dispatch under way. Only the dispatching thread changes it, holding the output
/// lock; any thread may ask whether it is that thread. Constant: ready before any code runs.
/// Defined here, so that every file of the core reaches it directly.
struct Dispatch {
  std::atomic<std::uintptr_t> thread{0};
  /// Dispatches under way, the outermost and those listeners began from inside it.
  int depth = 0;
};
inline Dispatch currentDispatch;

/// The lock that keeps the core's output in order, ready before any code runs and never
/// destroyed, so that modules ending after the core's own clean-up at process exit can still
/// take it. A log dispatch holds it throughout, its listeners' console calls with it; a console
/// call made outside a dispatch holds it for the call; changes to the log's listeners hold it
/// too.
inline TicketLock& outputLock() {
  static TicketLock lock;
  return lock;
}

inline bool dispatchingHere() { return currentDispatch.thread.load(std::memory_order_relaxed) == thisThread(); }

/// Holds the output lock while it lives. A listener that logs, or changes the listeners, from
/// inside its operation holds it already: then nothing more is taken.
class OutputLock {
public:
  OutputLock() : taken(!dispatchingHere()) {
    if (taken)
      outputLock().lock();
  }
  ~OutputLock() {
    if (taken)
      outputLock().unlock();
  }
  OutputLock(const OutputLock&) = delete;
  OutputLock& operator=(const OutputLock&) = delete;

private:
  bool taken;
};

/// The console's part in the outermost dispatch (Console.cpp), the output lock held: its
/// backend, once there is one, begins an event, which ends with the dispatch and writes out
/// what the event's console calls left.
void beginConsoleEvent();
void endConsoleEvent();

/// Marks a log dispatch on this thread, which holds the output lock meanwhile. The console
/// batches what the thread's console calls write and writes it out at the end of each
/// coloured run (ConsoleAttribute.h) and when the outermost dispatch ends: one write per
/// listener operation, and nothing held past the event that wrote it. The outermost dispatch
/// is one event for the console's backend. Outside a dispatch every console call reaches the
/// system before it returns.
class DispatchScope {
public:
  DispatchScope() {
    if (currentDispatch.depth++ == 0) {
      currentDispatch.thread.store(thisThread(), std::memory_order_relaxed);
      beginConsoleEvent();
    }
  }
  ~DispatchScope() {
    if (--currentDispatch.depth == 0) {
      endConsoleEvent();
      currentDispatch.thread.store(0, std::memory_order_relaxed);
    }
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

} // namespace nuv::detail

#endif
