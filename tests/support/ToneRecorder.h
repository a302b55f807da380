#ifndef NUV_TESTS_TONERECORDER_H
#define NUV_TESTS_TONERECORDER_H

namespace testing_support {

/// Makes the loaded module's calls of the kernel's Beep reach fake::recordBeep, silently.
/// Returns false when the module does not import Beep where it should.
bool recordTonesOf(void* moduleHandle);

} // namespace testing_support

#endif
