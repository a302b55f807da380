// glibc's wide printf: "%s" and "%c" there take narrow arguments, so the format is first
// rewritten to take them wide, and a result that does not fit the buffer is formatted again
// into a larger one, and then into a growing memory stream.
#include "../WideFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace nuv::detail {

namespace {

using FormatBuffer = WideBuffer<64>;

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

/// Copies one conversion, from behind its "%" up to and with its conversion character, in
/// glibc's grammar: %[N$][flags][width][.precision][length]conversion. A "%s" or "%c" without
/// a length modifier gets an "l".
bool copyConversion(const wchar_t*& in, wchar_t*& out) {
  const wchar_t* const start = in;
  skipPosition(in);
  while (isOneOf(*in, L"-+ #0'I"))
    ++in;
  skipCount(in);
  if (*in == L'.')
    skipCount(++in);
  const bool hasLength = skipLengthModifier(in);
  out = std::wmemcpy(out, start, static_cast<std::size_t>(in - start)) + (in - start);
  const bool widened = !hasLength && (*in == L's' || *in == L'c');
  if (widened)
    *out++ = L'l';
  if (*in != L'\0')
    *out++ = *in++;
  return widened;
}

/// The format with every "%s" and "%c" that has no length modifier made "%ls" and "%lc";
/// null when there is no memory for it.
const wchar_t* wideArgumentFormat(FormatBuffer& buffer, const wchar_t* format) {
  const std::size_t length = std::wcslen(format);
  // Every conversion takes two characters at least and gains one at most.
  if (!buffer.reserve(length + length / 2 + 1))
    return nullptr;
  wchar_t* out = buffer.data();
  bool rewritten = false;
  for (const wchar_t* in = format; *in != L'\0';) {
    const bool conversion = *in == L'%';
    *out++ = *in++;
    if (conversion && copyConversion(in, out))
      rewritten = true;
  }
  *out = L'\0';
  return rewritten ? buffer.data() : format;
}

bool outOfMemory() { return errno == ENOMEM; }

/// Formats into a memory stream, whose block the buffer then takes over.
Printed printToMemoryStream(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  wchar_t* text = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_wmemstream(&text, &size);
  if (stream == nullptr)
    return {-1, outOfMemory()};
  errno = 0;
  const int written = std::vfwprintf(stream, format, args);
  const bool exhausted = written < 0 && outOfMemory();
  std::fclose(stream);
  if (written < 0) {
    std::free(text);
    return {-1, exhausted};
  }
  buffer.adopt(text, size);
  return {static_cast<long>(size), false};
}

} // namespace

Printed printWide(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  FormatBuffer formatBuffer;
  const wchar_t* wideFormat = wideArgumentFormat(formatBuffer, format);
  if (wideFormat == nullptr)
    return {0, true};
  va_list again;
  va_copy(again, args);
  long length = std::vswprintf(buffer.data(), buffer.capacity(), wideFormat, args);
  // Text up to the size of the spare block comes out without an allocation of its own.
  if (length < 0 && buffer.reserve(SpareBlock::keptCapacity)) {
    va_list spare;
    va_copy(spare, again);
    length = std::vswprintf(buffer.data(), buffer.capacity(), wideFormat, spare);
    va_end(spare);
  }
  Printed printed{length, false};
  if (length < 0) {
    // vswprintf leaves what fitted in the buffer, unterminated.
    const std::size_t fitted = buffer.capacity() - 1;
    printed = printToMemoryStream(buffer, wideFormat, again);
    if (printed.cut)
      printed.length = static_cast<long>(fitted);
  }
  va_end(again);
  return printed;
}

} // namespace nuv::detail
