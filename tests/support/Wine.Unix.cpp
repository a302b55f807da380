/*
 * Answers no on Unix, where the test is a native program.
 */
#include "Wine.h"

namespace testing_support {

bool runsUnderWine() { return false; }

} // namespace testing_support
