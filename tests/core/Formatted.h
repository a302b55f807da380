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

/// The same format and arguments through the direct path, through the C library, and
/// through formatWide, which picks between them.
struct FormattedEveryWay {
  nuv::detail::DirectFormat direct;
  std::wstring directText;
  long cLibraryLength;
  bool cLibraryCut; ///< The C library's text did not fit in the memory there was.
  std::wstring cLibraryText;
  std::wstring formatWideText;
};

inline FormattedEveryWay formattedEveryWay(const wchar_t* format, ...) {
  FormattedEveryWay made;
  va_list args;
  va_start(args, format);
  {
    nuv::detail::MessageBuffer buffer;
    va_list copy;
    va_copy(copy, args);
    made.direct = nuv::detail::formatDirectly(buffer, format, copy);
    va_end(copy);
    made.directText.assign(buffer.data(), buffer.size());
  }
  {
    nuv::detail::MessageBuffer buffer;
    va_list copy;
    va_copy(copy, args);
    const nuv::detail::Printed printed = nuv::detail::printWide(buffer, format, copy);
    va_end(copy);
    made.cLibraryLength = printed.length;
    made.cLibraryCut = printed.cut;
    if (printed.length >= 0)
      made.cLibraryText.assign(buffer.data(), static_cast<std::size_t>(printed.length));
  }
  {
    nuv::detail::MessageBuffer buffer;
    made.formatWideText = std::wstring(nuv::detail::formatWide(buffer, format, args));
  }
  va_end(args);
  return made;
}

#endif
