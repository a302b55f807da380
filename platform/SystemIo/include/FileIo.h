#ifndef NUV_PLATFORM_FILEIO_H
#define NUV_PLATFORM_FILEIO_H

// Reading and writing an open file, pipe or terminal: the rules every write and read of the
// core and the host follow, in FileIo.Unix.cpp and FileIo.Windows.cpp.

#include <cstddef>

namespace nuv::platform {

/// How the system names an open file: a file descriptor on POSIX, a HANDLE on Windows.
#if defined(_WIN32)
using NativeHandle = void*;
/// No open file; Windows' other invalid handle, INVALID_HANDLE_VALUE, is none either.
inline constexpr NativeHandle noHandle = nullptr;
#else
using NativeHandle = int;
inline constexpr NativeHandle noHandle = -1;
#endif

/// Reads up to `size` bytes into `buffer`, waiting until at least one has come, also from a
/// non-blocking file; `count` is how many, 0 at the end of the input (a pipe whose writers
/// have all gone has ended). Returns 0, else the system's error code, `count` 0 then.
long readSome(NativeHandle file, char* buffer, std::size_t size, std::size_t& count);

/// Writes every byte in order, whatever the system takes at a time: a write cut short or
/// interrupted goes on, a non-blocking file that is full is waited for, and a write larger
/// than the system takes at once goes in parts. Returns 0 once every byte is written, else
/// the system's error code; a write that takes nothing without saying why fails with EIO
/// (POSIX) or ERROR_WRITE_FAULT (Windows), so that the loss never reads as success.
long writeAll(NativeHandle file, const char* bytes, std::size_t size);

/// True when a write to the file raises a signal once its reader has gone: a POSIX pipe or
/// socket raises SIGPIPE, which ends a process that does not handle it. Never on Windows.
bool writesCanSignal(NativeHandle file);

/// writeAll with the broken pipe's signal kept back: the write fails with EPIPE, and the
/// process's handling of SIGPIPE is left as it was. writeAll itself on Windows.
long writeAllWithoutSignal(NativeHandle file, const char* bytes, std::size_t size);

} // namespace nuv::platform

#if !defined(_WIN32)
#include "FileIo.Unix.h"
#endif

#endif
