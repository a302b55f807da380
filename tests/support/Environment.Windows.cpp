/*
 * Copies the process's wide environment block into UTF-8 strings and frees the block.
 */
#include "Environment.h"
#include "unicode/Utf8.h"

#include <cwchar>
#include <windows.h>

namespace testing_support {

std::vector<std::string> ourEnvironment() {
  std::vector<std::string> entries;
  wchar_t* const block = GetEnvironmentStringsW();
  // Entries lie end to end, each with its terminator; an empty one ends the block.
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1)
    entries.push_back(nuv::unicode::utf8FromWide(entry));
  FreeEnvironmentStringsW(block);
  return entries;
}

} // namespace testing_support
