#include "WriteErrors.Windows.h"

#include <windows.h>

namespace nuv::detail {

void noteOutOfMemory() { noteWriteError(ERROR_NOT_ENOUGH_MEMORY); }

void noteLastWriteError() {
  const DWORD error = GetLastError();
  noteWriteError(error != ERROR_SUCCESS ? static_cast<long>(error) : ERROR_WRITE_FAULT);
}

} // namespace nuv::detail
