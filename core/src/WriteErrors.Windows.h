#ifndef NUV_CORE_WRITEERRORS_WINDOWS_H
#define NUV_CORE_WRITEERRORS_WINDOWS_H

#include "WriteErrors.h"

namespace nuv::detail {

/// Notes the error of a write that failed, or that took no byte without saying why
/// (ERROR_WRITE_FAULT then, so that the loss never reads as success).
void noteLastWriteError();

} // namespace nuv::detail

#endif
