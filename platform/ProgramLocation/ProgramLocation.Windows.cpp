#include "ProgramLocation.h"
#include "Utf16.h"

#include <vector>
#include <windows.h>

std::string executablePath() {
  std::vector<wchar_t> path(MAX_PATH);
  DWORD length = 0;
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
    path.resize(path.size() * 2);
  return utf8FromUtf16(std::wstring_view(path.data(), length));
}
