/*
 * Picks the code page when the decoder is made and captures it by value, so a later change of the
 * console does not reach it.
 */
#include "OutputCodePage.h"

#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv::platform {

std::function<std::wstring(std::string_view bytes)> outputCodePageDecoder() {
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0)
    codePage = GetOEMCP();
  if (codePage == CP_UTF8)
    return {};
  return [codePage](std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    // This call only measures. It fails for zero bytes, so empty input takes the UTF-8 path.
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0)
      return unicode::wideFromUtf8(bytes);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
    return text;
  };
}

} // namespace nuv::platform
