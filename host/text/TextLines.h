#ifndef NUV_HOST_TEXTLINES_H
#define NUV_HOST_TEXTLINES_H

#include "LineReader.h"

#include <functional>
#include <string>
#include <string_view>

namespace nuv_host {

/// Decodes bytes that are not UTF-8 in the encoding the system's programs write in where they
/// do not write UTF-8; an empty function where they write nothing else.
using OtherEncoding = std::function<std::wstring(std::string_view bytes)>;

/// Reads the lines as text to show, each line, or each piece of a long one (LineReader.h),
/// to `onPiece` as soon as it is read, its own to change, with whether its line ends with it:
/// UTF-8 decoded, or where it is not valid UTF-8 and there is another encoding, decoded as
/// that (otherwise invalid sequences become U+FFFD); a NUL shown as U+2400 (the log's text
/// would end at it). When `onPiece` returns false the reading ends there. Returns the error
/// code of a read that failed, or 0.
long readTextLines(LineReader& lines, const OtherEncoding& otherEncoding,
                   const std::function<bool(std::wstring text, bool endsLine)>& onPiece);

} // namespace nuv_host

#endif
