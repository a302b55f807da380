#ifndef NUV_PLATFORM_BEEP_H
#define NUV_PLATFORM_BEEP_H

/// Beep(frequency, duration): the kernel's tone, `frequency` hertz for `duration`
/// milliseconds. It returns once the duration has passed; nonzero when the tone sounded.
#if defined(_WIN32)
#include <windows.h>
#else
extern "C" __attribute__((visibility("default"))) int Beep(unsigned long frequency, unsigned long duration);
#endif

#endif
