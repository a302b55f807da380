#ifndef NUV_CORE_WIDEFORMAT_H
#define NUV_CORE_WIDEFORMAT_H

#include "WideBuffer.h"

#include <cstdarg>
#include <string_view>

namespace nuv::detail {

/// Messages up to this many characters are formatted without touching the heap.
inline constexpr std::size_t inlineMessageLength = 4096;
using MessageBuffer = WideBuffer<inlineMessageLength + 1>;

/// Formats as the platform's wide printf does, except that "%s" always takes a
/// const wchar_t* (and "(null)" stands for a null one), for any length. The text lies in
/// `buffer` or, when the format is just "%s", in the argument itself. A format that cannot
/// be formatted comes back as it stands, and a null format as "(null)". The text is
/// NUL-terminated.
std::wstring_view formatWide(MessageBuffer& buffer, const wchar_t* format, va_list args);

/// The platform's own wide printf into `buffer`, the format taken as formatWide takes it.
/// Returns the length, or a negative value when the format cannot be formatted; the buffer
/// then holds at least one character more than the length.
long printWide(MessageBuffer& buffer, const wchar_t* format, va_list args);

} // namespace nuv::detail

#endif
