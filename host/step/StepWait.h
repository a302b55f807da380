#ifndef NUV_HOST_STEPWAIT_H
#define NUV_HOST_STEPWAIT_H

#include "StepCommand.h"
#include "StepEnd.h"
#include "StepTime.h"

#include <chrono>
#include <functional>
#include <optional>

namespace nuv_host {

using WaitClock = std::chrono::steady_clock;

/// How long a command asked to end has before it is ended.
inline constexpr milliseconds endingGrace{2000};
/// How long output is still read once the command itself has ended.
inline constexpr milliseconds outputGrace{1000};
/// How often the running indicator may change.
inline constexpr milliseconds redrawInterval{250};
/// How often the host looks whether the processes asked to end have gone, once the command
/// itself has.
inline constexpr milliseconds leftoverInterval{50};

/// The wait for a step's command, from one thing that happens to the next, driving the command
/// as the rules say:
/// - past its time limit, it is asked to end, and after endingGrace ended (TimedOut);
/// - a signal that ends a process reaching the host (POSIX) is passed on to it, which is then
///   waited for as long, and ended likewise (HostSignalled);
/// - once the host's standard output has gone, it is ended as for the time limit (OutputGone);
/// - an interrupt is passed on too, and it is waited for as long as it takes (Interrupted).
/// Once the command itself has ended, its output is read for at most outputGrace more: a
/// process it started may keep it open for ever. An interrupt, or a signal passed on, ends
/// that wait at once. The step is over once the command has ended, its output has ended or is
/// no longer read, and nothing asked to end is left.
class StepWait {
public:
  StepWait(StepCommand& command, const std::optional<TimeLimit>& limit, WaitClock::time_point started);

  /// Acts on the time that has passed; true once the step is over.
  bool over(WaitClock::time_point now);
  /// How long to wait, at most, before something is due; a redraw is due every
  /// redrawInterval while the command runs.
  milliseconds untilDue(WaitClock::time_point now, bool redrawing) const;
  /// Acts on what came.
  void takeIn(const nuv::platform::ChildActivity& activity, WaitClock::time_point now);
  /// Standard output has gone.
  void outputLost(WaitClock::time_point now);

  bool commandExited() const { return exited; }
  /// How the step ended, once over() has said it is.
  StepEnd end() const;

private:
  void askToEnd(WaitClock::time_point now);

  StepCommand& command;
  const std::optional<TimeLimit>& limit;
  const WaitClock::time_point started;
  /// When the processes asked to end are ended, if they have not by then.
  std::optional<WaitClock::time_point> endBy;
  /// When the output stops being read, once the command has ended.
  std::optional<WaitClock::time_point> readBy;
  bool killed = false;
  bool exited = false;
  bool outputEnded = false;
  bool stoppedReading = false;
  bool timedOut = false;
  bool interrupted = false;
  bool outputGone = false;
  int hostSignal = 0;
};

/// Waits for the command to end as StepWait says, showing its progress meanwhile. `now` tells
/// the time.
StepEnd waitForStep(StepCommand& command, StepView& view, const std::function<WaitClock::time_point()>& now,
                    const std::optional<TimeLimit>& limit);

} // namespace nuv_host

#endif
