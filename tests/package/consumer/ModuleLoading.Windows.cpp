/*
 * Turns a UTF-8 path into a full wide path, loads that module and holds its handle until it is
 * unloaded.
 */
#include "ModuleLoading.h"

#include <cstdio>
#include <windows.h>

namespace {

HMODULE module = nullptr;

/// The UTF-8 path as CMake writes it, with forward slashes, in the full form LoadLibraryExW takes.
std::wstring fullPath(const std::string& path) {
  // UTF-16 never needs more units than UTF-8 has bytes, so this size is enough.
  std::wstring wide(path.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), static_cast<int>(wide.size()))));
  std::wstring full(MAX_PATH, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A result that does not fit reports the size needed; the path then becomes empty.
  full.resize(length < full.size() ? length : 0);
  return full;
}

} // namespace

bool loadModule(const std::string& path) {
  module = LoadLibraryExW(fullPath(path).c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (module == nullptr)
    std::fprintf(stderr, "consumer_host: cannot load %s (error %lu)\n", path.c_str(), GetLastError());
  return module != nullptr;
}

void unloadModule() {
  if (module != nullptr)
    FreeLibrary(module);
}
