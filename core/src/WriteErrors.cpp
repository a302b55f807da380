#include "WriteErrors.h"

#include <atomic>

namespace nuv::detail {

namespace {
// Zero means no error yet; noteWriteError's exchange succeeds only then, so concurrent failures
// leave one code.
std::atomic<long> firstError{0};
}

void noteWriteError(long code) {
  long none = 0;
  firstError.compare_exchange_strong(none, code, std::memory_order_relaxed);
}

long firstWriteError() { return firstError.load(std::memory_order_relaxed); }

} // namespace nuv::detail
