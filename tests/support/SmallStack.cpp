#include "SmallStack.h"

#include <cstdint>

namespace testing_support {

namespace {

constexpr unsigned char pattern = 0xA5;
/// Left unfilled below this frame, for the frame of the filling itself.
constexpr std::size_t clearance = 512;

/// Fills the span below `top` from the top down, so that on Windows each page is touched
/// after the one above it, as the stack's guard page requires.
[[gnu::noinline]] void fillBelow(volatile unsigned char* top, std::size_t span) {
  for (std::size_t i = 1; i <= span; ++i)
    top[-static_cast<std::ptrdiff_t>(i)] = pattern;
}

} // namespace

[[gnu::noinline]] std::size_t stackTakenBy(const std::function<void()>& work, std::size_t span) {
  volatile unsigned char here = 0;
  // An address below this frame, not an element of any object here.
  auto* const top = reinterpret_cast<volatile unsigned char*>(reinterpret_cast<std::uintptr_t>(&here) - clearance);
  fillBelow(top, span);
  work();
  for (std::size_t i = span; i > 0; --i) {
    if (top[-static_cast<std::ptrdiff_t>(i)] != pattern)
      return clearance + i;
  }
  return clearance;
}

} // namespace testing_support
