/*
 * Has GetFullPathNameW resolve the path in two calls, the first for the size and the second for
 * the text.
 */
#include "Path.h"

#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv::platform {

std::optional<std::string> absolutePath(const std::string& path, std::string& reason) {
  const std::wstring widePath = unicode::wideFromUtf8(path);
  const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
  std::wstring fullPath(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(widePath.c_str(), size, fullPath.data(), nullptr);
  // The size counts the terminating null and the length does not, so success means length < size:
  // C:\a gives 5, then 4.
  if (length == 0 || length >= size) {
    reason = systemMessage(static_cast<long>(GetLastError()));
    return std::nullopt;
  }
  fullPath.resize(length);
  return unicode::utf8FromWide(fullPath);
}

} // namespace nuv::platform
