// The Windows C runtime's wide printf, where "%s" already takes a wide string: measured first,
// then formatted into a buffer of that size.
#include "../WideFormat.h"

#include <cstdio>
#include <cwchar>

namespace nuv::detail {

long printWide(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = _vscwprintf(format, measure);
  va_end(measure);
  if (length < 0)
    return -1;
  buffer.reserve(static_cast<std::size_t>(length) + 1);
  return _vsnwprintf(buffer.data(), buffer.capacity(), format, args);
}

} // namespace nuv::detail
