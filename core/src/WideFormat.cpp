#include "WideFormat.h"

#include <cwchar>

namespace nuv::detail {

namespace {
constexpr wchar_t nullText[] = L"(null)";
}

std::wstring_view formatWide(MessageBuffer& buffer, const wchar_t* format, va_list args) {
  if (format == nullptr)
    return nullText;
  // The text is the format itself, or the message handed with "%s": no copy to make.
  if (std::wcschr(format, L'%') == nullptr)
    return format;
  if (std::wcscmp(format, L"%s") == 0) {
    const wchar_t* text = va_arg(args, const wchar_t*);
    return text ? text : nullText;
  }
  const long length = printWide(buffer, format, args);
  if (length < 0)
    return format;
  buffer.data()[length] = L'\0';
  return {buffer.data(), static_cast<std::size_t>(length)};
}

} // namespace nuv::detail
