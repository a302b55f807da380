// The table of system calls that the core's test build makes its calls through
// (SystemCalls.Unix.h); never part of shipped code.
#include "SystemCalls.Unix.h"

#if !defined(NUV_REPLACEABLE_SYSTEM_CALLS)
#error "only the core's test build makes its system calls through a table"
#endif

namespace nuv::platform::os {

SystemCalls& replaceableCalls() {
  static SystemCalls calls{::write, ::poll,
                           [](int descriptor, winsize* size) { return ::ioctl(descriptor, TIOCGWINSZ, size); }};
  return calls;
}

} // namespace nuv::platform::os
