// On Linux the module binds Beep by name to the fake Beep library the tests load before it.
#include "ToneRecorder.h"

namespace testing_support {

bool recordTonesOf(void*) { return true; }

} // namespace testing_support
