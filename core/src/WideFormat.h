#ifndef NUV_CORE_WIDEFORMAT_H
#define NUV_CORE_WIDEFORMAT_H

#include "WideBuffer.h"

#include <cstdarg>
#include <string_view>

namespace nuv::detail {

/// Messages up to this many characters, most of a log's, are formatted in place, on the
/// caller's stack; longer ones in a spare block, or on the heap.
inline constexpr std::size_t inlineMessageLength = 40;
using MessageBuffer = WideBuffer<inlineMessageLength + 1>;

/// Formats as the platform's wide printf does, except that "%s" always takes a
/// const wchar_t* (and "(null)" stands for a null one), for any length. The text is
/// NUL-terminated; by the first of these that applies, it is:
///   - nullText, for a null format;
///   - the argument itself, uncopied, for the format "%s" alone (nullText for a null one);
///   - the format itself, for a format without "%";
///   - in `buffer`, made by formatDirectly when it makes every conversion of the format,
///     else by the platform's printf (printWide);
///   - the format itself, as it stands, when the platform's printf cannot format it.
/// When memory runs out the text is the part that fitted, and the loss is noted as a failed
/// write.
std::wstring_view formatWide(MessageBuffer& buffer, const wchar_t* format, va_list args);

/// What a null format or a null "%s" argument is shown as.
inline constexpr wchar_t nullText[] = L"(null)";

/// What a format asks of its caller, told by its first units: the one look at a format that
/// the log, the console and formatWide share. A line break and a "%s" text are the module's
/// two formats, written to the console as they are; the log hands a "%s" text on unformatted.
enum class FormatKind {
  null,
  lineBreak,    ///< "\n" alone.
  text,         ///< "%s" alone: the text is its argument (textArgument).
  other,        ///< Literal text, conversions or both: formatWide's to make.
};

[[gnu::always_inline]] inline FormatKind kindOf(const wchar_t* format) {
  if (format == nullptr)
    return FormatKind::null;
  if (format[0] == L'%')
    return format[1] == L's' && format[2] == L'\0' ? FormatKind::text : FormatKind::other;
  return format[0] == L'\n' && format[1] == L'\0' ? FormatKind::lineBreak : FormatKind::other;
}

/// The text of a "%s" format: its argument, nullText for a null one.
inline const wchar_t* textArgument(va_list args) {
  const wchar_t* const argument = va_arg(args, const wchar_t*);
  return argument != nullptr ? argument : nullText;
}

/// formatWide's text alone, for a caller that needs no length.
const wchar_t* formatMessage(MessageBuffer& buffer, const wchar_t* format, va_list args);

/// How formatDirectly ended.
enum class DirectFormat {
  done,
  outOfMemory,       ///< The buffer holds the part of the text that fitted.
  leftToTheCLibrary, ///< A conversion it does not make; the arguments are partly read.
};

/// Formats without the C library what logs use most: text, "%%", and "%s", "%c", "%d",
/// "%i", "%u", "%x", "%X" with no flag, width, precision or argument position and no length
/// modifier other than "l", "ll" or "z" ("%s" and "%c" wide, as formatWide takes them).
/// Appends to the buffer, unterminated.
DirectFormat formatDirectly(MessageBuffer& buffer, const wchar_t* format, va_list args);

/// What printWide made of a format.
struct Printed {
  long length; ///< Characters in the buffer; negative when the format cannot be formatted.
  bool cut;    ///< Memory ran out: the buffer holds only the text's beginning.
};

/// The platform's own wide printf into `buffer`, the format taken as formatWide takes it. The
/// buffer has room for a NUL behind the text.
Printed printWide(MessageBuffer& buffer, const wchar_t* format, va_list args);

} // namespace nuv::detail

#endif
