#ifndef NUV_TESTS_MEMORYLIMIT_H
#define NUV_TESTS_MEMORYLIMIT_H

#include <cstddef>

namespace testing_support {

/// Lets this process take at most `more` bytes of memory beyond what it holds now, in place of
/// any such limit set before; false when the system takes no such limit. Whether the system
/// keeps to it, only an allocation past it tells.
bool limitMemoryToCurrentPlus(std::size_t more);

/// The system's error code for memory exhausted: ENOMEM, or ERROR_NOT_ENOUGH_MEMORY.
long outOfMemoryError();

} // namespace testing_support

#endif
