// On Windows Beep comes from kernel32, which no test can stand in for by name; the module's
// import of it is pointed at a recorder instead, in the module's import address table.
#include "ToneRecorder.h"

#include "FakeCore.h"

#include <cstring>
#include <windows.h>

namespace testing_support {

namespace {

BOOL WINAPI recordingBeep(DWORD frequency, DWORD duration) {
  fake::recordBeep(frequency, duration);
  return TRUE;
}

/// The import address table slot through which `module` calls `function` of `library`.
void** importSlot(HMODULE module, const char* library, const char* function) {
  auto* base = reinterpret_cast<unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0)
    return nullptr;
  for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), library) != 0)
      continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

} // namespace

bool recordTonesOf(void* moduleHandle) {
  void** slot = importSlot(static_cast<HMODULE>(moduleHandle), "kernel32.dll", "Beep");
  if (slot == nullptr)
    return false;
  DWORD protection = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
    return false;
  *slot = reinterpret_cast<void*>(&recordingBeep);
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return true;
}

} // namespace testing_support
