#ifndef NUV_HOST_UTF8_H
#define NUV_HOST_UTF8_H

#include <string>
#include <string_view>

namespace nuv_host {

/// Decodes UTF-8 into the platform's wide text (UTF-32 on Linux, UTF-16 on Windows).
/// Invalid input is never an error: each maximal run of bytes that cannot start or continue
/// a sequence becomes one U+FFFD, as Unicode recommends. Overlong forms, surrogate code
/// points and values past U+10FFFF are invalid.
std::wstring wideFromUtf8(std::string_view bytes);

} // namespace nuv_host

#endif
