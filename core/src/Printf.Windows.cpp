// The Windows C runtime's wide printf, where "%s" already takes a wide string: measured first,
// then formatted into a buffer of that size.
#include "WideFormat.h"

#include <cstdio>
#include <cwchar>

namespace nuv::detail {

Printed printWide(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int length = _vscwprintf(format, measure);
  va_end(measure);
  if (length < 0)
    return {-1, false};
  const bool fits = buffer.reserve(static_cast<std::size_t>(length) + 1);
  const std::size_t room = buffer.capacity() - 1;
  // Cut short, the runtime fills the room it was given and returns -1.
  const int written = _vsnwprintf(buffer.data(), room, format, args);
  return {fits ? written : static_cast<long>(room), !fits};
}

} // namespace nuv::detail
