#ifndef NUV_COREAPI_H
#define NUV_COREAPI_H

/// Marks what the nuv_core library exports; users of the library see it as imported.
#if defined(NUV_CORE_STATIC)
#define NUV_CORE_API
#elif defined(_WIN32)
#if defined(NUV_CORE_BUILD)
#define NUV_CORE_API __declspec(dllexport)
#else
#define NUV_CORE_API __declspec(dllimport)
#endif
#else
#define NUV_CORE_API __attribute__((visibility("default")))
#endif

#endif
