// The wait for the row of a shared output on a fake lock and a fake clock: how long it waits,
// and what it comes to, as the row comes free and signals reach the host.
#include "RowWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nuv::platform::LockWait;
using nuv_host::RowWaitEnd;
using nuv_host::WaitClock;
using std::chrono::milliseconds;

constexpr milliseconds never{std::chrono::hours(1000)};
constexpr int interruptSignal = SIGINT;
constexpr int terminateSignal = 15;

struct ComingSignal {
  milliseconds at;
  int signal;
};

/// A row that another process lets go of at `freeAt`, and the signals that reach the host, on
/// a clock that only the waits move.
class FakeRowLock final : public nuv_host::RowLock {
public:
  FakeRowLock(milliseconds freeAt, std::vector<ComingSignal> signals) : rowFreeAt(freeAt), coming(std::move(signals)) {}

  WaitClock::time_point now() const { return start + clock; }
  milliseconds elapsed() const { return clock; }

  LockWait waitToTake(milliseconds longest) override {
    milliseconds next = std::min(clock + longest, rowFreeAt);
    if (!coming.empty())
      next = std::min(next, coming.front().at);
    clock = std::max(clock, next);
    if (clock >= rowFreeAt)
      return {true, 0};
    if (!coming.empty() && clock >= coming.front().at) {
      const int signal = coming.front().signal;
      coming.erase(coming.begin());
      return {false, signal};
    }
    return {};
  }

private:
  const WaitClock::time_point start{std::chrono::hours(1)};
  milliseconds clock{0};
  const milliseconds rowFreeAt;
  std::vector<ComingSignal> coming;
};

struct RowWaitCase {
  std::string name;
  milliseconds rowFreeAt;
  std::vector<ComingSignal> signals;
  milliseconds grace;
  bool signalledBefore;
  // What it comes to, and when it ends.
  bool taken;
  int signal;
  milliseconds endsAt;
};

std::ostream& operator<<(std::ostream& out, const RowWaitCase& c) { return out << c.name; }

class RowWait : public ::testing::TestWithParam<RowWaitCase> {};

TEST_P(RowWait, EndsAsTheRowAndTheSignalsSay) {
  const RowWaitCase& c = GetParam();
  FakeRowLock lock(c.rowFreeAt, c.signals);

  const RowWaitEnd end = nuv_host::waitForRow(
      lock, [&lock] { return lock.now(); }, c.grace, c.signalledBefore);

  EXPECT_EQ(end.taken, c.taken);
  EXPECT_EQ(end.signal, c.signal);
  EXPECT_EQ(lock.elapsed(), c.endsAt);
}

constexpr milliseconds grace{2000};

INSTANTIATE_TEST_SUITE_P(
    Cases, RowWait,
    ::testing::Values(
        RowWaitCase{"FreeAtOnce", milliseconds(0), {}, grace, false, true, 0, milliseconds(0)},
        // A sibling that takes long is waited for as long as it takes, whatever the grace.
        RowWaitCase{"FreeOnlyAfterHours", std::chrono::hours(30), {}, grace, false, true, 0, std::chrono::hours(30)},
        RowWaitCase{"FreeWithinTheGraceOfASignal",
                    milliseconds(2500),
                    {{milliseconds(1000), terminateSignal}},
                    grace,
                    false,
                    true,
                    terminateSignal,
                    milliseconds(2500)},
        RowWaitCase{"NotFreeWithinTheGraceOfASignal",
                    never,
                    {{milliseconds(1000), interruptSignal}},
                    grace,
                    false,
                    false,
                    interruptSignal,
                    milliseconds(3000)},
        // The grace runs from the first signal; the first is the one told.
        RowWaitCase{"ALaterSignalGivesNoMoreGrace",
                    never,
                    {{milliseconds(1000), interruptSignal}, {milliseconds(2500), terminateSignal}},
                    grace,
                    false,
                    false,
                    interruptSignal,
                    milliseconds(3000)},
        RowWaitCase{"SignalledBeforeAndNotFree", never, {}, grace, true, false, 0, milliseconds(2000)},
        RowWaitCase{"SignalledBeforeAndFreeSoon", milliseconds(300), {}, grace, true, true, 0, milliseconds(300)},
        RowWaitCase{"NoGraceEndsAtTheSignal",
                    never,
                    {{milliseconds(700), terminateSignal}},
                    milliseconds(0),
                    false,
                    false,
                    terminateSignal,
                    milliseconds(700)}),
    [](const ::testing::TestParamInfo<RowWaitCase>& test) { return test.param.name; });

} // namespace
