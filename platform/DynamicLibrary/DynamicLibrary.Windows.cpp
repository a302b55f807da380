/*
 * Owns one module handle from LoadLibraryExW; a null handle means there is nothing to free,
 * whether loading failed or the handle was moved, released or unloaded.
 */
#include "DynamicLibrary.h"
#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <utility>
#include <windows.h>

namespace nuv::platform {

DynamicLibrary::DynamicLibrary(const std::string& path)
    // Dependencies come from the module's own folder, the program's and the system's, never
    // from the current directory.
    : handle(LoadLibraryExW(unicode::wideFromUtf8(path).c_str(), nullptr,
                            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) {
  // The path fills an insert such as "%1" in the system's message.
  if (handle == nullptr)
    reason = systemMessage(static_cast<long>(GetLastError()), path);
}

DynamicLibrary::~DynamicLibrary() {
  if (handle != nullptr)
    FreeLibrary(static_cast<HMODULE>(handle));
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), reason(std::move(other.reason)) {}

bool DynamicLibrary::unload() {
  if (handle == nullptr)
    return true;
  // FreeLibrary returns nonzero on success, the reverse of dlclose.
  const bool unloaded = FreeLibrary(static_cast<HMODULE>(handle)) != 0;
  if (!unloaded)
    reason = systemMessage(static_cast<long>(GetLastError()));
  // Dropped even when freeing failed, so the destructor makes no second attempt.
  handle = nullptr;
  return unloaded;
}

} // namespace nuv::platform
