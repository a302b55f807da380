#ifndef NUV_HOST_TEXTLINES_H
#define NUV_HOST_TEXTLINES_H

#include "LineReader.h"
#include "WideText.h"

#include <cstddef>
#include <functional>

namespace nuv_host {

/// A line of a command's output longer than this many bytes is shown in parts of about this
/// size, so that nothing is lost and showing it never needs much memory.
inline constexpr std::size_t longestShownPart = std::size_t{1} << 20;

/// Reads the lines as text to show, each to `onLine` as soon as it is read: UTF-8 decoded
/// (invalid sequences become U+FFFD), one trailing "\r" dropped, a NUL shown as U+2400 (the
/// log's text would end at it). A line longer than `longestPart` bytes goes on in parts,
/// each ending between two characters. When `onLine` returns false the reading ends there.
/// Returns the error code of a read that failed, or 0.
int readTextLines(LineReader& lines, const std::function<bool(const WideText&)>& onLine,
                  std::size_t longestPart = longestShownPart);

} // namespace nuv_host

#endif
