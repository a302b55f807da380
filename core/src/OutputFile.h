#ifndef NUV_CORE_OUTPUTFILE_H
#define NUV_CORE_OUTPUTFILE_H

#include <cstddef>

namespace nuv::detail {

/// How the system names an open file: a file descriptor on POSIX, a HANDLE on Windows.
#if defined(_WIN32)
using NativeHandle = void*;
#else
using NativeHandle = int;
#endif

/// A file, pipe or terminal the console writes its bytes to. The platforms' parts are in
/// OutputFile.Unix.cpp and OutputFile.Windows.cpp.
class OutputFile {
public:
  explicit OutputFile(NativeHandle handle);

  /// Writes every byte in order, whatever the system takes at a time, waiting while a
  /// non-blocking file is full. False when the file refuses them, the system's error noted
  /// (WriteErrors.h). A pipe whose reader has gone fails the write; on POSIX it raises no
  /// SIGPIPE.
  bool writeAll(const char* bytes, std::size_t size);

  NativeHandle handle() const { return native; }

private:
  // POSIX's writeAll makes its first write inline and leaves the rest to these.
  /// writeAll after a first write that did not take every byte and returned `written`.
  bool writeRest(const char* bytes, std::size_t size, long written);
  bool writeAllToPipe(const char* bytes, std::size_t size);

  NativeHandle native;
  /// A pipe or socket, whose reader may leave: on POSIX a write then raises SIGPIPE, which
  /// its writes keep back.
  bool readerMayLeave = false;
};

} // namespace nuv::detail

#if !defined(_WIN32)
#include "SystemCalls.Unix.h"

namespace nuv::detail {

// Inline, so that the system call is made from the caller's frame: each frame the call
// returns through costs time on some systems. A file or a terminal mostly takes every byte
// at once.
inline bool OutputFile::writeAll(const char* bytes, std::size_t size) {
  if (size == 0)
    return true;
  if (readerMayLeave)
    return writeAllToPipe(bytes, size);
  const ssize_t written = os::write(native, bytes, size);
  return written == static_cast<ssize_t>(size) || writeRest(bytes, size, written);
}

} // namespace nuv::detail
#endif

#endif
