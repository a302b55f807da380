#ifndef NUV_CORE_THISTHREAD_H
#define NUV_CORE_THISTHREAD_H

// thisThread(): a number for the calling thread that no other living thread has, never 0.
// Asked on every log call, so inline, each platform's body chosen here rather than in a file
// of its own.
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>

namespace nuv::detail {
/// The thread's identifier.
inline std::uintptr_t thisThread() { return GetCurrentThreadId(); }
} // namespace nuv::detail

#else

namespace nuv::detail {
/// The address of the thread's control block, read from the thread pointer without a call.
inline std::uintptr_t thisThread() { return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer()); }
} // namespace nuv::detail

#endif

#endif
