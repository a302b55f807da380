#include "Environment.h"
#include "Utf16.h"

#include <cwchar>
#include <windows.h>

namespace testing_support {

std::vector<std::string> ourEnvironment() {
  std::vector<std::string> entries;
  wchar_t* const block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1)
    entries.push_back(utf8FromUtf16(entry));
  FreeEnvironmentStringsW(block);
  return entries;
}

} // namespace testing_support
