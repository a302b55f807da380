#ifndef NUV_HOST_TEXTLINES_H
#define NUV_HOST_TEXTLINES_H

#include "LineReader.h"

#include <functional>
#include <string>

namespace nuv_host {

/// Reads the lines as text to show, each line, or each piece of a long one (LineReader.h),
/// to `onLine` as soon as it is read, its own to change: UTF-8 decoded (invalid sequences
/// become U+FFFD), a NUL shown as U+2400 (the log's text would end at it). When `onLine`
/// returns false the reading ends there. Returns the error code of a read that failed, or 0.
long readTextLines(LineReader& lines, const std::function<bool(std::wstring)>& onLine);

} // namespace nuv_host

#endif
