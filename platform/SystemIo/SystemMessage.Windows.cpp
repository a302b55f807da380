#include "SystemMessage.h"

#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv::platform {

std::string systemMessage(long code) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&message), 0,
                                      nullptr);
  std::string text = length > 0 ? unicode::utf8FromWide(std::wstring_view(message, length)) : "unknown error";
  LocalFree(message);
  // The system's messages are sentences ending in a period and a line break.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text + " (error " + std::to_string(static_cast<unsigned long>(code)) + ")";
}

} // namespace nuv::platform
