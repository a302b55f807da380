#include "StepWait.h"

#include <algorithm>
#include <csignal>

namespace nuv_host {

namespace {

using Clock = std::chrono::steady_clock;

/// How long a command asked to end has before it is ended.
constexpr milliseconds endingGrace{2000};
/// How long output is still read once the command itself has ended.
constexpr milliseconds outputGrace{1000};
/// How often the running indicator may change.
constexpr milliseconds redrawInterval{250};
/// How often the host looks whether the processes asked to end have gone, once the command
/// itself has.
constexpr milliseconds leftoverInterval{50};
constexpr milliseconds longestWait{std::chrono::hours(24)};

/// The wait's state, from one thing that happens to the next.
class Wait {
public:
  Wait(CommandProcess& process, const std::optional<TimeLimit>& timeLimit)
      : command(process), limit(timeLimit), started(Clock::now()) {}

  /// Acts on the time that has passed; true once the step is over.
  bool over(Clock::time_point now) {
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
    const bool nothingLeftToEnd = !endBy || killed || !command.anyProcessLeft();
    return exited && (outputEnded || stoppedReading) && nothingLeftToEnd;
  }

  /// How long to wait, at most, before something is due.
  milliseconds untilDue(Clock::time_point now, bool redrawing) const {
    Clock::time_point due = now + longestWait;
    if (limit && !exited && !endBy)
      due = std::min(due, started + limit->length);
    if (endBy && !killed)
      due = std::min(due, exited ? std::min(*endBy, now + leftoverInterval) : *endBy);
    if (readBy && !outputEnded && !stoppedReading)
      due = std::min(due, *readBy);
    if (redrawing && !exited)
      due = std::min(due, now + redrawInterval);
    return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(due - now));
  }

  void takeIn(const CommandActivity& activity, Clock::time_point now) {
    if (activity.exited && !exited) {
      exited = true;
      readBy = now + outputGrace;
    }
    outputEnded = activity.outputEnded;
    if (activity.signal == SIGINT) {
      interrupted = true;
      command.passOn(SIGINT);
    } else if (activity.signal != 0) {
      hostSignal = activity.signal;
      command.passOn(hostSignal);
      if (!endBy)
        endBy = now + endingGrace;
    }
    if (activity.standardOutputGone)
      outputLost(now);
  }

  void outputLost(Clock::time_point now) {
    outputGone = true;
    askToEnd(now);
  }

  bool commandExited() const { return exited; }

  StepEnd end() const {
    StepEnd step{command.outcome(), exited && !outputEnded};
    CommandOutcome& outcome = step.outcome;
    if (timedOut)
      outcome = {CommandOutcome::Kind::TimedOut, 0, limit->shown};
    else if (hostSignal != 0)
      outcome = {CommandOutcome::Kind::HostSignalled, hostSignal, signalDescription(hostSignal)};
    else if (outputGone)
      outcome = {CommandOutcome::Kind::OutputGone, 0, {}};
    else if (interrupted && outcome.kind == CommandOutcome::Kind::Exited && outcome.code == 0)
      outcome = {CommandOutcome::Kind::Interrupted, interruptedStatus(), {}};
    return step;
  }

private:
  void askToEnd(Clock::time_point now) {
    if (endBy)
      return;
    command.askToEnd();
    endBy = now + endingGrace;
  }

  CommandProcess& command;
  const std::optional<TimeLimit>& limit;
  const Clock::time_point started;
  /// When the processes asked to end are ended, if they have not by then.
  std::optional<Clock::time_point> endBy;
  /// When the output stops being read, once the command has ended.
  std::optional<Clock::time_point> readBy;
  bool killed = false;
  bool exited = false;
  bool outputEnded = false;
  bool stoppedReading = false;
  bool timedOut = false;
  bool interrupted = false;
  bool outputGone = false;
  int hostSignal = 0;
};

} // namespace

StepEnd waitForStep(CommandProcess& command, OutputSpool& spool, StepProgress& progress, const StepClock& clock,
                    const std::optional<TimeLimit>& limit) {
  Wait wait(command, limit);
  while (!wait.over(Clock::now())) {
    const CommandActivity activity = command.wait(wait.untilDue(Clock::now(), progress.drawsIndicator()), spool);
    wait.takeIn(activity, Clock::now());
    if (!wait.commandExited() && !progress.show(clock.elapsed()))
      wait.outputLost(Clock::now());
  }
  return wait.end();
}

} // namespace nuv_host
