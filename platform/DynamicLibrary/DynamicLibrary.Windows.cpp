#include "DynamicLibrary.h"
#include "unicode/Utf8.h"

#include <utility>
#include <windows.h>

namespace {

/// The system's message for the last error, without its line break, and its code.
std::string lastError() {
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = length > 0 ? nuv::unicode::utf8FromWide(std::wstring_view(message, length)) : "unknown error";
  LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text + " (error " + std::to_string(code) + ")";
}

} // namespace

DynamicLibrary::DynamicLibrary(const std::string& path)
    // Dependencies come from the module's own folder, the program's and the system's, never
    // from the current directory.
    : handle(LoadLibraryExW(nuv::unicode::wideFromUtf8(path).c_str(), nullptr,
                            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) {
  if (handle == nullptr)
    reason = lastError();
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
  const bool unloaded = FreeLibrary(static_cast<HMODULE>(handle)) != 0;
  if (!unloaded)
    reason = lastError();
  handle = nullptr;
  return unloaded;
}
