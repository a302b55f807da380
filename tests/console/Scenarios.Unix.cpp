// The scenarios of POSIX alone: none so far.
#include "Scenarios.h"

namespace scenarios {

const std::map<std::string, std::function<void()>>& platformScenarios() {
  static const std::map<std::string, std::function<void()>> none;
  return none;
}

} // namespace scenarios
