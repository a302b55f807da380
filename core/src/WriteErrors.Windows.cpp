#include "WriteErrors.h"

#include <windows.h>

namespace nuv::detail {

// Puts lost output into the first-error slot as a Win32 code.
void noteOutOfMemory() { noteWriteError(ERROR_NOT_ENOUGH_MEMORY); }

} // namespace nuv::detail
