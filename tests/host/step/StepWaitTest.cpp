// The step's wait on a fake command and a fake clock: what it asks of the command, and when,
// as the command, its output and the host's signals come and go.
#include "SignalWatch.h"
#include "StepWait.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nuv::platform::ChildActivity;
using nuv_host::Intervention;
using nuv_host::StepEnd;
using nuv_host::TimeLimit;
using nuv_host::WaitClock;
using std::chrono::milliseconds;

constexpr milliseconds never{std::chrono::hours(1000)};

// The signals as POSIX numbers them, which the wait passes on as they come; Windows has only
// the interrupt.
constexpr int interruptSignal = SIGINT;
constexpr int quitSignal = 3;
constexpr int killSignal = 9;
constexpr int terminateSignal = 15;

/// What the command does, on the clock from the step's start.
struct Script {
  /// When it exits by itself, with status 0 unless `status` says otherwise.
  milliseconds exitsAt = never;
  long status = 0;
  /// When asked to end (terminateSignal, or a signal passed on that ends a process), how long it takes
  /// to; `never` when it ignores the request and only a kill ends it.
  milliseconds endsWhenAskedAfter = milliseconds(100);
  /// When an interrupt is passed on, how long it takes to end, with `statusAfterInterrupt`.
  milliseconds endsWhenInterruptedAfter = milliseconds(50);
  long statusAfterInterrupt = 0;
  /// A process it started keeps the output open this long after it exits; a kill ends it.
  milliseconds outputHeldFor{0};
  /// When a signal reaches the host, and which.
  milliseconds signalAt = never;
  int signal = 0;
  /// When the host's standard output loses its reader.
  milliseconds hangUpAt = never;

  Script& exiting(milliseconds at, long withStatus = 0) {
    exitsAt = at;
    status = withStatus;
    return *this;
  }
  Script& ignoringRequests() {
    endsWhenAskedAfter = never;
    return *this;
  }
  Script& signalling(milliseconds at, int which) {
    signalAt = at;
    signal = which;
    return *this;
  }
  Script& holdingOutput(milliseconds heldFor) {
    outputHeldFor = heldFor;
    return *this;
  }
  Script& interrupted(long withStatus, milliseconds after) {
    statusAfterInterrupt = withStatus;
    endsWhenInterruptedAfter = after;
    return *this;
  }
  Script& hangingUp(milliseconds at) {
    hangUpAt = at;
    return *this;
  }
};

/// A command that does what its script says as the fake clock, which its waits move, passes.
class FakeCommand final : public nuv_host::StepCommand {
public:
  explicit FakeCommand(const Script& what) : script(what), exitAt(what.exitsAt), exitStatus(what.status) {}

  WaitClock::time_point now() const { return start + clock; }
  milliseconds elapsed() const { return clock; }
  /// What the wait asked, with when: "passOn 15 @1000", "askToEnd @2000", "endAll @4000".
  std::vector<std::string> calls;
  /// How many times it was waited for.
  int waits = 0;
  /// The longest single wait it was asked for.
  milliseconds longestWait{0};

  ChildActivity wait(milliseconds longest) override {
    ++waits;
    longestWait = std::max(longestWait, longest);
    // What the wait's own calls changed at once (a kill) is seen at once, as a real child's
    // end wakes the wait.
    if (!changedNow)
      clock = std::min(clock + longest, nextChange());
    changedNow = false;
    ChildActivity activity;
    activity.exited = clock >= exitAt;
    activity.outputEnded = clock >= outputEndAt();
    if (!signalTaken && clock >= script.signalAt) {
      signalTaken = true;
      activity.signal = script.signal;
    }
    if (!hangUpTaken && clock >= script.hangUpAt) {
      hangUpTaken = true;
      activity.standardOutputGone = true;
    }
    return activity;
  }

  void passOn(int signal) override {
    note("passOn " + std::to_string(signal));
    if (nuv::platform::isInterrupt(signal))
      endAfter(script.endsWhenInterruptedAfter, script.statusAfterInterrupt);
    else
      endAfter(script.endsWhenAskedAfter, 128 + signal);
  }
  void askToEnd() override {
    note("askToEnd");
    endAfter(script.endsWhenAskedAfter, 128 + terminateSignal);
  }
  void endAll() override {
    note("endAll");
    killed = true;
    changedNow = true;
    endAfter(milliseconds(0), 128 + killSignal);
  }
  bool anyProcessLeft() const override { return clock < exitAt || clock < outputEndAt(); }
  nuv::platform::ProcessExit exit() const override { return {false, exitStatus}; }

private:
  milliseconds outputEndAt() const { return killed ? exitAt : exitAt + script.outputHeldFor; }

  milliseconds nextChange() const {
    milliseconds next = never;
    for (const milliseconds change : {exitAt, outputEndAt(), script.signalAt, script.hangUpAt}) {
      if (change > clock)
        next = std::min(next, change);
    }
    return next;
  }

  void endAfter(milliseconds delay, long status) {
    if (delay == never || clock + delay >= exitAt)
      return;
    exitAt = clock + delay;
    exitStatus = status;
    changedNow = changedNow || delay == milliseconds(0);
  }

  void note(const std::string& call) { calls.push_back(call + " @" + std::to_string(clock.count())); }

  const Script script;
  const WaitClock::time_point start{std::chrono::hours(1)};
  milliseconds clock{0};
  milliseconds exitAt;
  long exitStatus;
  bool killed = false;
  bool changedNow = false;
  bool signalTaken = false;
  bool hangUpTaken = false;
};

/// The host's side while the step waits: whether it redraws, how often it was asked to show
/// the time so far, and whether its output has gone.
class FakeView final : public nuv_host::StepView {
public:
  explicit FakeView(bool redraws, milliseconds writeFailsAt = never) : redrawing(redraws), failsAt(writeFailsAt) {}

  const FakeCommand* command = nullptr;
  int shown = 0;

  bool redrawsWhileRunning() const override { return redrawing; }
  void showRunning() override { ++shown; }
  bool outputGone(bool hungUp) override {
    gone = gone || hungUp || command->elapsed() >= failsAt;
    return gone;
  }

private:
  const bool redrawing;
  const milliseconds failsAt;
  bool gone = false;
};

struct Waited {
  StepEnd end;
  std::vector<std::string> calls;
  milliseconds over; ///< When the step was over.
  int waits;
  milliseconds longestWait;
  int shown; ///< How many times the time so far was shown.
};

Waited waitFor(const Script& script, std::optional<milliseconds> limit = std::nullopt, bool redraws = false,
               milliseconds writeFailsAt = never) {
  FakeCommand command(script);
  FakeView view(redraws, writeFailsAt);
  view.command = &command;
  std::optional<TimeLimit> timeLimit;
  if (limit)
    timeLimit = TimeLimit{*limit, "limit"};
  const StepEnd end = nuv_host::waitForStep(command, view, [&command] { return command.now(); }, timeLimit);
  return {end, command.calls, command.elapsed(), command.waits, command.longestWait, view.shown};
}

using Calls = std::vector<std::string>;

struct WaitCase {
  const char* name;
  Script script;
  std::optional<milliseconds> limit;
  Intervention intervention;
  Calls calls;
  milliseconds over;
  long status; ///< How the command itself ended, as the wait saw it.
  bool outputStillHeld = false;
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class StepWaitCases : public ::testing::TestWithParam<WaitCase> {};

TEST_P(StepWaitCases, DrivesTheCommandAsTheRulesSay) {
  const WaitCase& c = GetParam();
  const Waited waited = waitFor(c.script, c.limit);

  EXPECT_EQ(waited.calls, c.calls);
  EXPECT_EQ(waited.over.count(), c.over.count());
  EXPECT_EQ(waited.end.intervention, c.intervention);
  EXPECT_EQ(waited.end.command.code, c.status);
  EXPECT_EQ(waited.end.outputStillHeld, c.outputStillHeld);
}

using ms = milliseconds;

INSTANTIATE_TEST_SUITE_P(
    Cases, StepWaitCases,
    ::testing::Values(
        WaitCase{"AQuickCommandIsLeftAlone", Script().exiting(ms(30)), std::nullopt, Intervention::None, {}, ms(30), 0},
        WaitCase{"ACommandThatFailsIsLeftAlone", Script().exiting(ms(5000), 3), std::nullopt, Intervention::None, {}, ms(5000),
                 3},
        WaitCase{"ACommandWithinItsLimitIsLeftAlone", Script().exiting(ms(1999)), ms(2000), Intervention::None, {}, ms(1999), 0},
        WaitCase{"PastItsLimitItIsAskedToEnd", Script(), ms(2000), Intervention::TimedOut, {"askToEnd @2000"},
                 ms(2100), 128 + terminateSignal},
        WaitCase{"PastItsLimitAndTheGraceItIsEnded", Script().ignoringRequests(), ms(2000), Intervention::TimedOut,
                 {"askToEnd @2000", "endAll @4000"}, ms(4000), 128 + killSignal},
        WaitCase{"ASignalToTheHostIsPassedOnAndEndsIt", Script().signalling(ms(700), terminateSignal), std::nullopt,
                 Intervention::HostSignalled, {"passOn " + std::to_string(terminateSignal) + " @700"}, ms(800),
                 128 + terminateSignal},
        WaitCase{"ASignalToTheHostThatTheCommandIgnoresIsFollowedByAKill",
                 Script().ignoringRequests().signalling(ms(700), quitSignal), std::nullopt,
                 Intervention::HostSignalled, {"passOn " + std::to_string(quitSignal) + " @700", "endAll @2700"},
                 ms(2700), 128 + killSignal},
        WaitCase{"AnInterruptIsPassedOnAndTheCommandDecides",
                 Script().signalling(ms(500), interruptSignal).interrupted(0, ms(50)), std::nullopt,
                 Intervention::Interrupted, {"passOn " + std::to_string(interruptSignal) + " @500"}, ms(550), 0},
        WaitCase{"AnInterruptedCommandIsWaitedForAsLongAsItTakes",
                 Script().signalling(ms(500), interruptSignal).interrupted(130, ms(60000)), std::nullopt,
                 Intervention::Interrupted, {"passOn " + std::to_string(interruptSignal) + " @500"}, ms(60500), 130},
        WaitCase{"OutputHeldByAProcessItStartedIsReadForTheGraceOnly", Script().exiting(ms(300)).holdingOutput(never),
                 std::nullopt, Intervention::None, {}, ms(1300), 0, true},
        WaitCase{"OutputHeldBrieflyIsReadToItsEnd", Script().exiting(ms(300)).holdingOutput(ms(999)), std::nullopt,
                 Intervention::None, {}, ms(1299), 0},
        WaitCase{"AnInterruptEndsTheWaitForHeldOutputAtOnce",
                 Script().exiting(ms(300)).holdingOutput(never).signalling(ms(600), interruptSignal), std::nullopt,
                 Intervention::Interrupted, {"passOn " + std::to_string(interruptSignal) + " @600"}, ms(600), 0, true},
        WaitCase{"StandardOutputLosingItsReaderEndsTheCommand", Script().hangingUp(ms(400)), std::nullopt,
                 Intervention::OutputGone, {"askToEnd @400"}, ms(500), 128 + terminateSignal},
        WaitCase{"TheLimitOutweighsASignalThatCameDuringTheGrace",
                 Script().ignoringRequests().signalling(ms(2500), terminateSignal), ms(2000), Intervention::TimedOut,
                 {"askToEnd @2000", "passOn " + std::to_string(terminateSignal) + " @2500", "endAll @4000"}, ms(4000),
                 128 + killSignal},
        WaitCase{"AProcessLeftAfterTheLimitIsEndedAfterTheGrace",
                 Script().exiting(ms(3000)).ignoringRequests().holdingOutput(never), ms(2000), Intervention::TimedOut,
                 {"askToEnd @2000", "endAll @4000"}, ms(4000), 0, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(StepWait, AFailedWriteToStandardOutputEndsTheCommandAsALostReaderDoes) {
  const Waited waited = waitFor(Script(), std::nullopt, true, ms(800));

  EXPECT_EQ(waited.calls, (Calls{"askToEnd @1000"})) << "the failure is seen at the next redraw";
  EXPECT_EQ(waited.end.intervention, Intervention::OutputGone);
}

TEST(StepWait, RedrawsFourTimesASecondWhileTheCommandRunsAndNeverAfter) {
  const Waited waited = waitFor(Script().exiting(ms(1100)), std::nullopt, true);

  EXPECT_EQ(waited.shown, 4) << "at 250, 500, 750 and 1000 ms";
  EXPECT_EQ(waited.longestWait, nuv_host::redrawInterval);
}

TEST(StepWait, WithoutRedrawsWakesOnlyWhenSomethingHappens) {
  EXPECT_EQ(waitFor(Script().exiting(ms(90000))).waits, 1);
}

TEST(StepWait, WakesForTheLimitAndTheGraceWithoutRedraws) {
  const Waited waited = waitFor(Script().ignoringRequests(), ms(5000));

  EXPECT_EQ(waited.end.intervention, Intervention::TimedOut);
  EXPECT_EQ(waited.calls, (Calls{"askToEnd @5000", "endAll @7000"}));
  EXPECT_LE(waited.waits, 3);
}

} // namespace
