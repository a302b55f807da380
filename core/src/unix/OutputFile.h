#ifndef NUV_CORE_UNIX_OUTPUTFILE_H
#define NUV_CORE_UNIX_OUTPUTFILE_H

#include <cstddef>

namespace nuv::detail {

/// A file descriptor the console writes its bytes to.
class OutputFile {
public:
  explicit OutputFile(int descriptor);

  /// Writes every byte in order, whatever the system takes at a time, waiting while a
  /// non-blocking descriptor is full. False when the file refuses them; a pipe whose reader
  /// has gone fails the write rather than raise SIGPIPE.
  bool writeAll(const char* bytes, std::size_t size);

  int descriptor() const { return fd; }

private:
  int fd;
  bool readerMayLeave; ///< A pipe or socket: a write may raise SIGPIPE.
};

} // namespace nuv::detail

#endif
