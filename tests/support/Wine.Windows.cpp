/*
 * Detects Wine by an export that its own ntdll.dll adds to the Windows ones.
 */
#include "Wine.h"

#include <windows.h>

namespace testing_support {

bool runsUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace testing_support
