#ifndef NUV_HOST_STEPWAIT_H
#define NUV_HOST_STEPWAIT_H

#include "Command.h"
#include "StepClock.h"
#include "StepProgress.h"
#include "StepTime.h"

#include <optional>

namespace nuv_host {

/// How a step's command ended, as the step tells it.
struct StepEnd {
  CommandOutcome outcome;
  /// A process the command started still held its output when the host stopped reading it.
  bool outputStillHeld = false;
};

/// Waits for the command to end, its output kept in the spool and its progress shown, and
/// ends it when it must:
/// - past its time limit, it is asked to end, and after a short grace ended (TimedOut);
/// - a signal that ends a process reaching the host (POSIX) is passed on to it, which is then
///   waited for as long, and ended likewise (HostSignalled);
/// - once the host's standard output has gone, it is ended as for the time limit
///   (OutputGone);
/// - an interrupt is passed on too, and it is waited for as long as it takes.
/// Once the command itself has ended, its output is read for at most a short grace more: a
/// process it started may keep it open for ever. An interrupt, or a signal passed on, ends
/// that wait at once.
StepEnd waitForStep(CommandProcess& command, OutputSpool& spool, StepProgress& progress, const StepClock& clock,
                    const std::optional<TimeLimit>& limit);

} // namespace nuv_host

#endif
