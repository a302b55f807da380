#ifndef NUV_HOST_STEPCLOCK_H
#define NUV_HOST_STEPCLOCK_H

#include <chrono>

namespace nuv_host {

/// How long a step has taken, as the host shows it: its running indicator and the time on
/// its row. The shipped host reads the system's steady clock (StepClock.cpp); the tests' build
/// of the host reads a time the test sets (tests/host/program/FixedStepClock.cpp), so that what it
/// shows never depends on how fast the machine runs. Time limits and waits do not go by it.
class StepClock {
public:
  StepClock() : start(std::chrono::steady_clock::now()) {}

  std::chrono::milliseconds elapsed() const;

private:
  std::chrono::steady_clock::time_point start;
};

} // namespace nuv_host

#endif
