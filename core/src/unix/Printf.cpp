// glibc's wide printf: "%s" and "%c" there take narrow arguments, so the format is first
// rewritten to take them wide, and a result that does not fit the buffer is formatted again
// into a growing memory stream.
#include "../WideFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace nuv::detail {

namespace {

using FormatBuffer = WideBuffer<256>;

bool isFlagOrWidthOrPrecision(wchar_t c) {
  return std::wcschr(L"-+ #0'123456789.*$", c) != nullptr && c != L'\0';
}

bool isLengthModifier(wchar_t c) { return std::wcschr(L"hlLqjzt", c) != nullptr && c != L'\0'; }

/// Rewrites every "%s" and "%c" without a length modifier to "%ls" and "%lc".
const wchar_t* wideArgumentFormat(FormatBuffer& buffer, const wchar_t* format) {
  const std::size_t length = std::wcslen(format);
  buffer.reserve(length + length / 2 + 1);
  wchar_t* out = buffer.data();
  bool rewritten = false;
  for (const wchar_t* in = format; *in != L'\0';) {
    if (*in != L'%') {
      *out++ = *in++;
      continue;
    }
    *out++ = *in++;
    while (isFlagOrWidthOrPrecision(*in))
      *out++ = *in++;
    const bool hasLength = isLengthModifier(*in);
    while (isLengthModifier(*in))
      *out++ = *in++;
    if (!hasLength && (*in == L's' || *in == L'c')) {
      *out++ = L'l';
      rewritten = true;
    }
    if (*in != L'\0')
      *out++ = *in++;
  }
  *out = L'\0';
  return rewritten ? buffer.data() : format;
}

long printToMemoryStream(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  wchar_t* text = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_wmemstream(&text, &size);
  if (stream == nullptr)
    return -1;
  const int written = std::vfwprintf(stream, format, args);
  std::fclose(stream);
  long length = -1;
  if (written >= 0) {
    buffer.reserve(size + 1);
    std::wmemcpy(buffer.data(), text, size);
    length = static_cast<long>(size);
  }
  std::free(text);
  return length;
}

} // namespace

long printWide(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  FormatBuffer formatBuffer;
  const wchar_t* wideFormat = wideArgumentFormat(formatBuffer, format);
  va_list retry;
  va_copy(retry, args);
  long length = std::vswprintf(buffer.data(), buffer.capacity(), wideFormat, args);
  if (length < 0)
    length = printToMemoryStream(buffer, wideFormat, retry);
  va_end(retry);
  return length;
}

} // namespace nuv::detail
