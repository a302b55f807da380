#ifndef NUV_CORE_WINDOWS_THISTHREAD_H
#define NUV_CORE_WINDOWS_THISTHREAD_H

#include <cstdint>
#include <windows.h>

namespace nuv::detail {

/// A number for the calling thread that no other living thread has, never 0: its identifier.
inline std::uintptr_t thisThread() { return GetCurrentThreadId(); }

} // namespace nuv::detail

#endif
