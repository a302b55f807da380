#ifndef NUV_PLATFORM_SIGNALWATCH_WINDOWS_H
#define NUV_PLATFORM_SIGNALWATCH_WINDOWS_H

// What a child's wait needs of the signal watch on Windows: the event the console's interrupt
// sets.

#include "File.h"
#include "SignalWatch.h"

namespace nuv::platform {

struct SignalWatch::State {
  State();
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  /// Set while an interrupt waits to be taken.
  NativeHandle interruptEvent() const { return event.get(); }
  /// True once for each time interrupts came.
  bool takeInterrupt();
  /// Waits until every thread the console started in this process to bring it an interrupt has
  /// run its handlers. The console starts one in each process attached to it, in no set order,
  /// so a command ended by a Ctrl-C can be seen to have ended before this process's handler has
  /// noted it; under Wine the thread is started as the signal comes, before a wait can return
  /// with anything else, so that once the command is seen to have ended, waiting for these
  /// threads is enough.
  void awaitInterruptsUnderWay() const;

private:
  File event;
};

} // namespace nuv::platform

#endif
