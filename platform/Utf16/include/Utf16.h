#ifndef NUV_PLATFORM_UTF16_H
#define NUV_PLATFORM_UTF16_H

#include <string>
#include <string_view>

/// Windows takes and gives text, paths and command lines as UTF-16; the rest of the code
/// speaks UTF-8. Invalid sequences become U+FFFD.
std::wstring utf16FromUtf8(std::string_view text);
std::string utf8FromUtf16(std::wstring_view text);

#endif
