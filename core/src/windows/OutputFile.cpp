/*
 * Writes in parts of at most 1 GiB, since WriteFile counts in a 32-bit DWORD.
 */
#include "OutputFile.h"

#include <algorithm>
#include <windows.h>

namespace nuv::detail {

bool OutputFile::writeAll(const char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD written = 0;
    // Success with no byte taken would otherwise loop forever.
    if (!WriteFile(handle, bytes, part, &written, nullptr) || written == 0)
      return false;
    bytes += written;
    size -= written;
  }
  return true;
}

} // namespace nuv::detail
