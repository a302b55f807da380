#ifndef NUV_CORE_SHOWNUTF8_H
#define NUV_CORE_SHOWNUTF8_H

#include "CursorTracker.h"
#include "unicode/PrintableAscii.h"
#include "unicode/ShownText.h"
#include "unicode/Utf8.h"

#include <cstddef>
#include <string_view>

namespace nuv::detail {

/// The most bytes one unit of wide text takes once shown in UTF-8: a bidirectional control's
/// "<U+202E>".
inline constexpr std::size_t shownBytesPerUnit = 8;
static_assert(shownBytesPerUnit >= unicode::longestShownForm, "a shown form is ASCII, a byte a code point");

/// How a line break is written: as "\n", or as "\r\n" for a terminal that may be in raw mode,
/// its output processing off, where "\n" alone only moves down.
enum class LineBreak { newline, carriageReturnNewline };

/// Writes the text as it is shown (unicode/ShownText.h), in UTF-8, at `out`, which has room
/// for shownBytesPerUnit bytes for each unit; the cursor follows it in rows of `width` cells
/// (0: rows without end). Returns the end of what it wrote. Printable ASCII, most of any
/// text, goes in runs.
template <LineBreak lineBreak>
[[gnu::always_inline]] inline char* putShownUtf8(std::wstring_view text, char* out, CursorTracker& cursor, long width) {
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  if (next == end)
    return out;
  for (;;) {
    if (unicode::isPrintableAscii(*next)) {
      const std::size_t ascii = unicode::copyPrintableAscii(next, static_cast<std::size_t>(end - next), out);
      cursor.advanceNarrow(ascii, width);
      next += ascii;
      out += ascii;
      if (next == end)
        return out;
    }
    unicode::showNextCodePoint(next, end, [&out, &cursor, width](char32_t c) {
      if (lineBreak == LineBreak::carriageReturnNewline && c == U'\n')
        *out++ = '\r';
      out += unicode::encodeUtf8(c, out);
      cursor.advance(c, width);
    });
    if (next == end)
      return out;
  }
}

} // namespace nuv::detail

#endif
