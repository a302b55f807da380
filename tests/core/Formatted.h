#ifndef NUV_TESTS_FORMATTED_H
#define NUV_TESTS_FORMATTED_H

#include "WideFormat.h"

#include <cstdarg>
#include <string>

/// What the core's formatting makes of `format` and the arguments after it.
inline std::wstring formatted(const wchar_t* format, ...) {
  nuv::detail::MessageBuffer buffer;
  va_list args;
  va_start(args, format);
  std::wstring text(nuv::detail::formatWide(buffer, format, args));
  va_end(args);
  return text;
}

#endif
