#ifndef NUV_HOST_ROWWAIT_H
#define NUV_HOST_ROWWAIT_H

#include "StandardOutputLock.h"
#include "StepWait.h"

#include <functional>

namespace nuv_host {

/// The lock on the row of an output that other processes write to as well, as the wait for it
/// drives it: the host's (HostOutput.cpp), or a fake of the tests'.
class RowLock {
public:
  virtual ~RowLock() = default;

  /// Waits at most `longest` for the row; a signal that reaches the host ends the wait early.
  virtual nuv::platform::LockWait waitToTake(milliseconds longest) = 0;
};

/// What the wait for the row came to: the row taken or not, and the first signal that reached
/// the host meanwhile, or 0.
struct RowWaitEnd {
  bool taken = false;
  int signal = 0;
};

/// Waits for the row as long as another process holds it. A signal that reaches the host
/// meanwhile, or one that reached it before (`signalledBefore`), leaves the row `grace` more to
/// come; then the wait ends without it, and the host writes all the same. `now` tells the time.
RowWaitEnd waitForRow(RowLock& lock, const std::function<WaitClock::time_point()>& now, milliseconds grace,
                      bool signalledBefore);

} // namespace nuv_host

#endif
