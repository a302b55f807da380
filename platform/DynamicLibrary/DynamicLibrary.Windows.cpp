#include "DynamicLibrary.h"

#include <utility>
#include <windows.h>

namespace {

std::wstring widened(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string narrowed(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
  return narrow;
}

/// The system's message for the last error, without its line break, and its code.
std::string lastError() {
  const DWORD code = GetLastError();
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = length > 0 ? narrowed(message, static_cast<int>(length)) : "unknown error";
  LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text + " (error " + std::to_string(code) + ")";
}

} // namespace

DynamicLibrary::DynamicLibrary(const std::string& path)
    // Dependencies come from the module's own folder, the program's and the system's, never
    // from the current directory.
    : handle(LoadLibraryExW(widened(path).c_str(), nullptr,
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
