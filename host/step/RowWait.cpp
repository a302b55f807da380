#include "RowWait.h"

#include <algorithm>
#include <optional>

namespace nuv_host {

namespace {

/// A wait as long as it takes, in pieces a clock can add to any time.
constexpr milliseconds longestWait{std::chrono::hours(24)};

} // namespace

RowWaitEnd waitForRow(RowLock& lock, const std::function<WaitClock::time_point()>& now, milliseconds grace,
                      bool signalledBefore) {
  RowWaitEnd end;
  std::optional<WaitClock::time_point> givenUpAt;
  if (signalledBefore)
    givenUpAt = now() + grace;
  for (;;) {
    milliseconds longest = longestWait;
    if (givenUpAt)
      longest = std::max(milliseconds(0), std::chrono::ceil<milliseconds>(*givenUpAt - now()));
    const nuv::platform::LockWait wait = lock.waitToTake(longest);
    if (wait.taken) {
      end.taken = true;
      return end;
    }
    if (wait.signal != 0 && end.signal == 0) {
      end.signal = wait.signal;
      if (!givenUpAt)
        givenUpAt = now() + grace;
    }
    if (givenUpAt && now() >= *givenUpAt)
      return end;
  }
}

} // namespace nuv_host
