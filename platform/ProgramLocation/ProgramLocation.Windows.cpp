/*
 * Asks Windows for the running program's path.
 */
#include "ProgramLocation.h"
#include "unicode/Utf8.h"

#include <vector>
#include <windows.h>

namespace nuv::platform {

std::string executablePath() {
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  // A length equal to the buffer's size means the path was cut; a failure gives 0 and ends the
  // loop.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  return unicode::utf8FromWide(std::wstring_view(path.data(), length));
}

} // namespace nuv::platform
