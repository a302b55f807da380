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

private:
  File event;
};

} // namespace nuv::platform

#endif
