#include "WriteErrors.h"

#include <cerrno>

namespace nuv::detail {

// Puts lost output into the first-error slot as an errno value.
void noteOutOfMemory() { noteWriteError(ENOMEM); }

} // namespace nuv::detail
