#ifndef NUV_PLATFORM_SYSTEMCALLS_UNIX_H
#define NUV_PLATFORM_SYSTEMCALLS_UNIX_H

// The system calls through which output reaches a POSIX file or terminal: write(2), poll(2),
// and getWindowSize, the terminal's columns and rows (ioctl TIOCGWINSZ). Shipped code makes
// them directly. The core's test build (NUV_REPLACEABLE_SYSTEM_CALLS, set by
// nuv_system_io_replaceable, which only nuv_core_static links) makes them through a table
// that a test may replace, to have writes cut short, interrupted or refused, or the terminal
// report another size; the table lies in ReplaceableSystemCalls.Unix.cpp, compiled into that
// build only.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace nuv::platform::os {

#if defined(NUV_REPLACEABLE_SYSTEM_CALLS)

struct SystemCalls {
  ssize_t (*write)(int descriptor, const void* bytes, size_t size);
  int (*poll)(pollfd* descriptors, nfds_t count, int timeout);
  int (*getWindowSize)(int descriptor, winsize* size);
};

/// The calls in use: the system's unless a test replaced them.
SystemCalls& replaceableCalls();

inline ssize_t write(int descriptor, const void* bytes, size_t size) {
  return replaceableCalls().write(descriptor, bytes, size);
}
inline int poll(pollfd* descriptors, nfds_t count, int timeout) {
  return replaceableCalls().poll(descriptors, count, timeout);
}
inline int getWindowSize(int descriptor, winsize* size) { return replaceableCalls().getWindowSize(descriptor, size); }

#else

inline ssize_t write(int descriptor, const void* bytes, size_t size) { return ::write(descriptor, bytes, size); }
inline int poll(pollfd* descriptors, nfds_t count, int timeout) { return ::poll(descriptors, count, timeout); }
inline int getWindowSize(int descriptor, winsize* size) { return ::ioctl(descriptor, TIOCGWINSZ, size); }

#endif

} // namespace nuv::platform::os

#endif
