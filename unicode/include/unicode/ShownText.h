#ifndef NUV_UNICODE_SHOWNTEXT_H
#define NUV_UNICODE_SHOWNTEXT_H

// Text as a console shows it, never obeys it: control characters other than "\n" and "\t"
// become visible characters, and invalid wide text U+FFFD.
#include "unicode/PrintableAscii.h"
#include "unicode/WideEncoding.h"

#include <cstddef>
#include <string_view>

namespace nuv::unicode {

/// The characters that set the direction of the text around them (embeddings, overrides,
/// isolates and marks): a terminal that lays out bidirectional text would reorder a row by
/// them, so that it reads other than it is.
inline bool isBidiControl(char32_t c) {
  if (c >= 0x200E && c <= 0x2069)
    return c <= 0x200F || (c >= 0x202A && c <= 0x202E) || c >= 0x2066;
  return c == 0x061C;
}

/// The most code points one is shown as, each of one cell: a bidirectional control's number.
inline constexpr std::size_t longestShownForm = 8;

/// Gives `show` the code points that the code point `c` is shown as. C0 controls and DEL are
/// shown as their control pictures (U+2400 on), C1 controls in caret notation behind "M-"
/// (U+009B is shown as "M-^["), the bidirectional controls as their numbers ("<U+202E>").
template <typename Show> void showCodePoint(char32_t c, Show&& show) {
  if (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F) && !isBidiControl(c)) {
    show(c);
  } else if (c == U'\n' || c == U'\t') {
    show(c);
  } else if (c < 0x20) {
    show(0x2400 + c);
  } else if (c == 0x7F) {
    show(0x2421);
  } else if (c <= 0x9F) {
    show(U'M');
    show(U'-');
    show(U'^');
    show(c - 0x80 + 0x40);
  } else {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    show(U'<');
    show(U'U');
    show(U'+');
    for (int shift = 12; shift >= 0; shift -= 4)
      show(static_cast<char32_t>(hexDigits[(c >> shift) & 0xF]));
    show(U'>');
  }
}

/// Gives `show` the code points that the code point at `next` is shown as (showCodePoint),
/// and moves past it.
template <typename Show> void showNextCodePoint(const wchar_t*& next, const wchar_t* end, Show&& show) {
  showCodePoint(decodeWide(next, end), show);
}

/// Gives `show` each code point of the text as it is to be shown (see showCodePoint).
template <typename Show> void forEachShownCodePoint(std::wstring_view text, Show&& show) {
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end)
    showNextCodePoint(next, end, show);
}

/// Walks the text as it is to be shown, the printable ASCII in runs: `takeAscii(next, size)`
/// takes the printable ASCII that begins the `size` units at `next` and returns how many it
/// took; every other code point goes to `show` as showCodePoint gives it.
template <typename TakeAscii, typename Show>
void forEachShownRun(std::wstring_view text, TakeAscii&& takeAscii, Show&& show) {
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end) {
    if (isPrintableAscii(*next))
      next += takeAscii(next, static_cast<std::size_t>(end - next));
    if (next != end)
      showNextCodePoint(next, end, show);
  }
}

} // namespace nuv::unicode

#endif
