#ifndef NUV_PLATFORM_OUTPUTCODEPAGE_H
#define NUV_PLATFORM_OUTPUTCODEPAGE_H

#include <functional>
#include <string>
#include <string_view>

namespace nuv::platform {

/// Decodes text as the system's programs write it where they do not write UTF-8: on Windows in
/// the code page of the console's output, or the system's OEM code page where there is no
/// console, taken as it stands now. An empty function where programs write UTF-8 alone (POSIX,
/// or a console whose code page is UTF-8).
std::function<std::wstring(std::string_view bytes)> outputCodePageDecoder();

} // namespace nuv::platform

#endif
