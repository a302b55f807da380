#ifndef NUV_CORE_UNIX_THISTHREAD_H
#define NUV_CORE_UNIX_THISTHREAD_H

#include <cstdint>

namespace nuv::detail {

/// A number for the calling thread that no other living thread has, never 0: the address of
/// its thread control block, read from the thread pointer without a call.
inline std::uintptr_t thisThread() { return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer()); }

} // namespace nuv::detail

#endif
