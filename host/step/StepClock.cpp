/*
 * Measures whole milliseconds since construction, rounded down: 1999.9 ms gives 1999.
 */
#include "StepClock.h"

namespace nuv_host {

std::chrono::milliseconds StepClock::elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace nuv_host
