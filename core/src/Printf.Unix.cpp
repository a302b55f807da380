// glibc's wide printf: "%s" and "%c" there take narrow arguments, so the format is first
// rewritten to take them wide.
#include "WideFormat.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace nuv::detail {

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isOneOf(wchar_t c, const wchar_t* set) { return c != L'\0' && std::wcschr(set, c) != nullptr; }

/// Moves past an argument position, digits and "$", when one stands at `in`.
void skipPosition(const wchar_t*& in) {
  const wchar_t* digits = in;
  while (isDigit(*digits))
    ++digits;
  if (digits != in && *digits == L'$')
    in = digits + 1;
}

/// Moves past a width or precision: digits, or "*" with or without an argument position.
void skipCount(const wchar_t*& in) {
  if (*in == L'*') {
    skipPosition(++in);
    return;
  }
  while (isDigit(*in))
    ++in;
}

/// Moves past one length modifier as glibc reads it ("hh" and "ll" are one); false when none.
bool skipLengthModifier(const wchar_t*& in) {
  if ((*in == L'h' || *in == L'l') && in[1] == *in) {
    in += 2;
    return true;
  }
  if (!isOneOf(*in, L"hlLqjzZt"))
    return false;
  ++in;
  return true;
}

/// The conversion character of the conversion behind a "%", in glibc's grammar:
/// %[N$][flags][width][.precision][length]conversion. `widened` tells whether it is a "%s" or
/// "%c" without a length modifier.
const wchar_t* conversionCharacter(const wchar_t* in, bool& widened) {
  skipPosition(in);
  while (isOneOf(*in, L"-+ #0'I"))
    ++in;
  skipCount(in);
  if (*in == L'.')
    skipCount(++in);
  const bool hasLength = skipLengthModifier(in);
  widened = !hasLength && (*in == L's' || *in == L'c');
  return in;
}

/// Calls `visit(conversion, widened)` for the conversion character of each conversion.
template <typename Visit> void forEachConversion(const wchar_t* format, Visit&& visit) {
  for (const wchar_t* in = std::wcschr(format, L'%'); in != nullptr && *in != L'\0';
       in = std::wcschr(in + 1, L'%')) {
    bool widened = false;
    in = conversionCharacter(in + 1, widened);
    visit(in, widened);
    if (*in == L'\0')
      break;
  }
}

/// The "%s" and "%c" conversions without a length modifier.
std::size_t narrowConversions(const wchar_t* format) {
  std::size_t count = 0;
  forEachConversion(format, [&count](const wchar_t*, bool widened) { count += widened; });
  return count;
}

/// Writes the format to `out`, every "%s" and "%c" without a length modifier made "%ls" and
/// "%lc".
void writeWideArgumentFormat(const wchar_t* format, wchar_t* out) {
  const wchar_t* copied = format;
  forEachConversion(format, [&out, &copied](const wchar_t* conversion, bool widened) {
    if (!widened)
      return;
    out = std::wmemcpy(out, copied, static_cast<std::size_t>(conversion - copied)) + (conversion - copied);
    *out++ = L'l';
    copied = conversion;
  });
  std::wcscpy(out, copied);
}

} // namespace

Printed printWide(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  // The rewritten format, when there is one, lies at the end of the text's own block, behind
  // the room the text may take: the stack holds neither. A text too long for the room is
  // formatted again into twice as much, until it fits or memory runs out.
  const std::size_t widenings = narrowConversions(format);
  const std::size_t formatRoom = widenings > 0 ? std::wcslen(format) + widenings + 1 : 0;
  bool cutBefore = false;
  // The first room is the spare block's, so that most texts take no allocation of their own.
  for (std::size_t wanted = std::max(SpareBlock::keptCapacity, 2 * formatRoom);; wanted = 2 * buffer.capacity()) {
    if (!buffer.reserve(wanted))
      return {cutBefore ? static_cast<long>(buffer.capacity() - formatRoom - 1) : 0, true};
    const std::size_t room = buffer.capacity() - formatRoom;
    const wchar_t* wideFormat = format;
    if (widenings > 0) {
      writeWideArgumentFormat(format, buffer.data() + room);
      wideFormat = buffer.data() + room;
    }
    // glibc answers -1 both for a text too long for the room and for a format it cannot
    // format, but fills the room only for the first: its last unit tells, set to two values
    // in turn should the text hold the first.
    bool filled = false;
    for (wchar_t mark = 1; mark <= 2 && !filled; ++mark) {
      buffer.data()[room - 2] = mark;
      va_list attempt;
      va_copy(attempt, args);
      const long length = std::vswprintf(buffer.data(), room, wideFormat, attempt);
      va_end(attempt);
      if (length >= 0)
        return {length, false};
      filled = buffer.data()[room - 2] != mark;
    }
    if (!filled)
      return {-1, false};
    cutBefore = true;
  }
}

} // namespace nuv::detail
