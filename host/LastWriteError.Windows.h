#ifndef NUV_HOST_LASTWRITEERROR_WINDOWS_H
#define NUV_HOST_LASTWRITEERROR_WINDOWS_H

#include <windows.h>

namespace nuv_host {

/// The error of a write that failed, or that took no byte without saying why
/// (ERROR_WRITE_FAULT then, so that the loss never reads as success).
inline DWORD lastWriteError() {
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

} // namespace nuv_host

#endif
