/*
 * Turns child activity and passing time into the step's end. Each round of waitForStep has over()
 * act on deadlines that have passed, untilDue() bound the next wait and takeIn() record what came;
 * end() then names the reason. The deadlines endBy and readBy are each set once, so later events
 * never push them back.
 */
#include "StepWait.h"

#include "SignalWatch.h"

#include <algorithm>

namespace nuv_host {

namespace {

constexpr milliseconds longestWait{std::chrono::hours(24)};

CommandEnd commandEndOf(const nuv::platform::ProcessExit& exit) {
  return {exit.signalled ? CommandEnd::Kind::Signalled : CommandEnd::Kind::Exited, exit.code, {}};
}

} // namespace

StepWait::StepWait(StepCommand& stepCommand, const std::optional<TimeLimit>& timeLimit, WaitClock::time_point start)
    : command(stepCommand), limit(timeLimit), started(start) {}

bool StepWait::over(WaitClock::time_point now) {
  if (limit && !exited && !endBy && now - started >= limit->length) {
    timedOut = true;
    askToEnd(now);
  }
  if (endBy && !killed && now >= *endBy) {
    command.endAll();
    killed = true;
  }
  // An interrupt, or a signal that ends the host, ends the wait for the output at once.
  if (exited && !outputEnded && (interrupted || hostSignal != 0 || now >= *readBy))
    stoppedReading = true;
  // Once endAll() has been called, the step no longer waits for leftover processes to disappear.
  const bool nothingLeftToEnd = !endBy || killed || !command.anyProcessLeft();
  return exited && (outputEnded || stoppedReading) && nothingLeftToEnd;
}

milliseconds StepWait::untilDue(WaitClock::time_point now, bool redrawing) const {
  WaitClock::time_point due = now + longestWait;
  if (limit && !exited && !endBy)
    due = std::min(due, started + limit->length);
  // With endBy 1500 ms away, a running command is waited for up to 1500 ms; an exited one only 50,
  // so that over() soon asks again whether any process is left.
  if (endBy && !killed)
    due = std::min(due, exited ? std::min(*endBy, now + leftoverInterval) : *endBy);
  if (readBy && !outputEnded && !stoppedReading)
    due = std::min(due, *readBy);
  if (redrawing && !exited)
    due = std::min(due, now + redrawInterval);
  // Rounding up keeps the wait from ending early: 0.4 ms left gives 1, where 0 would make the loop
  // spin until the deadline. One already past gives 0.
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(due - now));
}

void StepWait::takeIn(const nuv::platform::ChildActivity& activity, WaitClock::time_point now) {
  if (activity.exited && !exited) {
    exited = true;
    readBy = now + outputGrace;
  }
  outputEnded = activity.outputEnded;
  if (nuv::platform::isInterrupt(activity.signal)) {
    interrupted = true;
    command.passOn(activity.signal);
  } else if (activity.signal != 0) {
    hostSignal = activity.signal;
    command.passOn(hostSignal);
    // The signal passed on stands in for askToEnd(), and setting endBy also keeps the time limit
    // from acting afterwards.
    if (!endBy)
      endBy = now + endingGrace;
  }
}

void StepWait::outputLost(WaitClock::time_point now) {
  outputGone = true;
  askToEnd(now);
}

void StepWait::askToEnd(WaitClock::time_point now) {
  // Asks only once, even when outputLost() comes round after round.
  if (endBy)
    return;
  command.askToEnd();
  endBy = now + endingGrace;
}

StepEnd StepWait::end() const {
  StepEnd step{commandEndOf(command.exit()), Intervention::None, hostSignal, exited && !outputEnded};
  // The order decides when several things happened: a signal arriving in the grace after a timeout
  // still ends as TimedOut, with hostSignal filled in.
  if (timedOut)
    step.intervention = Intervention::TimedOut;
  else if (hostSignal != 0)
    step.intervention = Intervention::HostSignalled;
  else if (outputGone)
    step.intervention = Intervention::OutputGone;
  else if (interrupted)
    step.intervention = Intervention::Interrupted;
  return step;
}

StepEnd waitForStep(StepCommand& command, StepView& view, const std::function<WaitClock::time_point()>& now,
                    const std::optional<TimeLimit>& limit) {
  StepWait wait(command, limit, now());
  while (!wait.over(now())) {
    const nuv::platform::ChildActivity activity = command.wait(wait.untilDue(now(), view.redrawsWhileRunning()));
    wait.takeIn(activity, now());
    if (!wait.commandExited())
      view.showRunning();
    if (view.outputGone(activity.standardOutputGone))
      wait.outputLost(now());
  }
  return wait.end();
}

} // namespace nuv_host
