#include "OutputFile.h"

#include "WriteErrors.Windows.h"

#include <algorithm>
#include <windows.h>

namespace nuv::detail {

OutputFile::OutputFile(NativeHandle handle) : native(handle) {}

bool OutputFile::writeAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(native, bytes, part, &written, nullptr) || written == 0) {
      // A write that takes nothing and reports no error would only be asked again in vain.
      noteLastWriteError();
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

} // namespace nuv::detail
