#ifndef NUV_CORE_UNIX_UNIXIO_H
#define NUV_CORE_UNIX_UNIXIO_H

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/types.h>

namespace nuv::detail {

/// The system calls through which the POSIX console reaches its output, gathered so that a
/// test can make them write short, be interrupted, refuse, or report another width.
struct UnixIo {
  ssize_t (*write)(int descriptor, const void* bytes, size_t size);
  int (*poll)(pollfd* descriptors, nfds_t count, int timeout);
  int (*getWindowSize)(int descriptor, winsize* size);
};

/// The calls in use; the real ones unless a test replaced them.
UnixIo& unixIo();

} // namespace nuv::detail

#endif
