#ifndef NUV_CORE_UNIX_OUTPUTFILE_H
#define NUV_CORE_UNIX_OUTPUTFILE_H

#include "UnixIo.h"

#include <cstddef>

namespace nuv::detail {

/// A file descriptor the console writes its bytes to.
class OutputFile {
public:
  explicit OutputFile(int descriptor);

  /// Writes every byte in order, whatever the system takes at a time, waiting while a
  /// non-blocking descriptor is full. False when the file refuses them; a pipe whose reader
  /// has gone fails the write rather than raise SIGPIPE.
  bool writeAll(const char* bytes, std::size_t size) {
    // A file or a terminal mostly takes every byte at once. Written from the caller's frame:
    // each frame the system call returns through costs time on some systems.
    if (size == 0)
      return true;
    if (readerMayLeave)
      return writeAllToPipe(bytes, size);
    const ssize_t written = unixIo().write(fd, bytes, size);
    return written == static_cast<ssize_t>(size) || writeRest(bytes, size, written);
  }

  int descriptor() const { return fd; }

private:
  /// writeAll after a first write that did not take every byte and returned `written`.
  bool writeRest(const char* bytes, std::size_t size, ssize_t written);
  bool writeAllToPipe(const char* bytes, std::size_t size);

  int fd;
  bool readerMayLeave; ///< A pipe or socket: a write may raise SIGPIPE.
};

} // namespace nuv::detail

#endif
