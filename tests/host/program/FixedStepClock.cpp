// The tests' build of the host: a step has taken what NUV_TEST_STEP_TIME says, in
// milliseconds, however long it ran; without it, what the steady clock says.
#include "StepClock.h"

#include <cstdlib>

namespace nuv_host {

std::chrono::milliseconds StepClock::elapsed() const {
  static const char* const fixed = std::getenv("NUV_TEST_STEP_TIME");
  if (fixed != nullptr && *fixed != '\0')
    return std::chrono::milliseconds(std::strtol(fixed, nullptr, 10));
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace nuv_host
