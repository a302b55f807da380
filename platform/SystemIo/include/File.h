#ifndef NUV_PLATFORM_FILE_H
#define NUV_PLATFORM_FILE_H

// Open files, pipes and handles that close themselves: File.Unix.cpp, File.Windows.cpp.

#include "FileIo.h"

#include <string>

namespace nuv::platform {

/// An open file, pipe or handle that this code owns: closed when it goes.
class File {
public:
  File() = default;
  /// Takes `owned` over; an invalid handle (on Windows also INVALID_HANDLE_VALUE) is no file.
  explicit File(NativeHandle owned);
  ~File() { close(); }
  File(File&& other) noexcept : handle(other.release()) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      close();
      handle = other.release();
    }
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool isOpen() const { return handle != noHandle; }
  NativeHandle get() const { return handle; }
  /// Gives the handle up, unclosed; the File is no longer open.
  NativeHandle release() {
    const NativeHandle given = handle;
    handle = noHandle;
    return given;
  }
  void close();

  /// Opens the file at `path` (UTF-8) to read its bytes, never inherited by a process the
  /// program starts: 0 with `file` open, else the system's error code.
  static long openForReading(const std::string& path, File& file);

private:
  NativeHandle handle = noHandle;
};

} // namespace nuv::platform

#endif
