#ifndef NUV_PLATFORM_SCRATCHFILE_H
#define NUV_PLATFORM_SCRATCHFILE_H

// ScratchFile.Unix.cpp, ScratchFile.Windows.cpp.

#include "File.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace nuv::platform {

/// A temporary file no other program finds, gone once closed, read and written at offsets:
/// room for data too large to hold in memory.
class ScratchFile {
public:
  /// Makes the file (on POSIX in TMPDIR, or /tmp); when it cannot be made, isOpen() is false
  /// and reason() tells why.
  ScratchFile();

  bool isOpen() const { return file.isOpen(); }
  const std::string& reason() const { return whyNotOpen; }

  /// Writes every byte at the offset: 0, else the system's error code.
  long writeAt(std::uint64_t offset, const char* bytes, std::size_t size);
  /// Reads up to `size` bytes from the offset; `count` is 0 at the file's end. Returns 0, else
  /// the system's error code.
  long readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count);

  /// The error is of a file that can grow no more: its disk is full, or its size at a limit.
  static bool isFull(long error);
  /// The error code for a file that ends before the bytes written to it.
  static long cutShortError();

private:
  File file;
  std::string whyNotOpen;
};

} // namespace nuv::platform

#endif
