#include "SystemMessage.h"

#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv::platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The text with each insert, "%" and a number and maybe a format between "!" ("%1",
/// "%2!d!"), replaced by the subject.
std::string withInsertsFilled(const std::string& text, const std::string& subject) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 == text.size() || !isDigit(text[i + 1])) {
      filled += text[i];
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && isDigit(text[end]))
      ++end;
    if (end < text.size() && text[end] == '!') {
      const std::size_t formatEnd = text.find('!', end + 1);
      end = formatEnd == std::string::npos ? end : formatEnd + 1;
    }
    filled += subject;
    i = end - 1;
  }
  return filled;
}

} // namespace

std::string systemMessage(long code, const std::string& subject) {
  wchar_t* message = nullptr;
  // The inserts are filled here, since the system would read arguments that are not there.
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
  return withInsertsFilled(text, subject) + " (error " + std::to_string(static_cast<unsigned long>(code)) + ")";
}

} // namespace nuv::platform
