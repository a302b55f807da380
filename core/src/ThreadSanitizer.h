#ifndef NUV_CORE_THREADSANITIZER_H
#define NUV_CORE_THREADSANITIZER_H

// What the core tells ThreadSanitizer of its own synchronisation, in a build with it
// (NUV_SANITIZERS=thread); nothing in any other build.
#if defined(__SANITIZE_THREAD__)
#define NUV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define NUV_THREAD_SANITIZER 1
#endif
#endif

#if defined(NUV_THREAD_SANITIZER)
#include <sanitizer/tsan_interface.h>
#endif

namespace nuv::detail::threadSanitizer {

/// What a thread did before it called release(object) happens before what a thread does after
/// it calls acquire(object).
#if defined(NUV_THREAD_SANITIZER)
inline void release(void* object) { __tsan_release(object); }
inline void acquire(void* object) { __tsan_acquire(object); }
#else
inline void release(void*) {}
inline void acquire(void*) {}
#endif

} // namespace nuv::detail::threadSanitizer

#endif
