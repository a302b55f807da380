/*
 * Gives the running executable's folder in UTF-8, with its trailing separator.
 */
#include "TestPaths.h"

#include <windows.h>

namespace testing_support {

std::string executableDirectory() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // This call only measures. With an explicit length the size counts no terminator, so the string
  // fits exactly.
  const int size = WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string executable(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), executable.data(), size, nullptr, nullptr);
  return executable.substr(0, executable.find_last_of("\\/") + 1);
}

} // namespace testing_support
