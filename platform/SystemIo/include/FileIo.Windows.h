#ifndef NUV_PLATFORM_FILEIO_WINDOWS_H
#define NUV_PLATFORM_FILEIO_WINDOWS_H

// Windows: what only a Win32 console takes.

#include "FileIo.h"

namespace nuv::platform {

/// Writes all of the wide text to the console, as writeAll writes bytes: 0 once every
/// character is written, else the system's error code (ERROR_WRITE_FAULT for a write that
/// took nothing without saying why).
long writeAllToConsole(NativeHandle console, const wchar_t* text, std::size_t size);

} // namespace nuv::platform

#endif
