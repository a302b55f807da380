#ifndef NUV_PLATFORM_FILEIO_UNIX_H
#define NUV_PLATFORM_FILEIO_UNIX_H

// POSIX: writeAll makes its first write inline, from the caller's own frame, and leaves the
// rest to writeRest: each frame a write returns through costs time on some systems (hot path:
// see doc/benchmarks.md). A file or a terminal mostly takes every byte at once.

#include "FileIo.h"
#include "SystemCalls.Unix.h"

namespace nuv::platform {

/// writeAll after a first write that did not take every byte and returned `written`, with
/// errno as that write left it.
long writeRest(int descriptor, const char* bytes, std::size_t size, ssize_t written);

inline long writeAll(int descriptor, const char* bytes, std::size_t size) {
  if (size == 0)
    return 0;
  const ssize_t written = os::write(descriptor, bytes, size);
  return written == static_cast<ssize_t>(size) ? 0 : writeRest(descriptor, bytes, size, written);
}

} // namespace nuv::platform

#endif
