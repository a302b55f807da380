#ifndef NUV_CORE_TEXT_H
#define NUV_CORE_TEXT_H

#include "PrintableAscii.h"

#include <cstddef>
#include <string_view>

namespace nuv::detail {

inline constexpr char32_t replacementCharacter = 0xFFFD;

/// Reads the code point at `next` and moves past it. Lone surrogates and values that are no
/// code point become U+FFFD.
inline char32_t decodeNext(const wchar_t*& next, const wchar_t* end) {
  const char32_t unit = static_cast<char32_t>(*next++);
  if constexpr (sizeof(wchar_t) == 2) {
    if (unit < 0xD800 || unit > 0xDFFF)
      return unit;
    if (unit <= 0xDBFF && next != end) {
      const char32_t low = static_cast<char32_t>(*next);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ++next;
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    return replacementCharacter;
  } else {
    if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))
      return replacementCharacter;
    return unit;
  }
}

/// Hands `show` the code points that the code point at `next` is shown as, and moves past it.
/// Text never drives the console: control characters other than "\n" and "\t" are shown as
/// visible characters, C0 controls and DEL as their control pictures (U+2400 on), C1 controls
/// in caret notation behind "M-" (U+009B is shown as "M-^[").
template <typename Show> void showNextCodePoint(const wchar_t*& next, const wchar_t* end, Show&& show) {
  const char32_t c = decodeNext(next, end);
  if (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F)) {
    show(c);
  } else if (c == U'\n' || c == U'\t') {
    show(c);
  } else if (c < 0x20) {
    show(0x2400 + c);
  } else if (c == 0x7F) {
    show(0x2421);
  } else {
    show(U'M');
    show(U'-');
    show(U'^');
    show(c - 0x80 + 0x40);
  }
}

/// Hands `show` each code point of the text as it is to be shown (see showNextCodePoint).
template <typename Show> void forEachShownCodePoint(std::wstring_view text, Show&& show) {
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end)
    showNextCodePoint(next, end, show);
}

/// Walks the text as it is to be shown, the printable ASCII in runs: `takeAscii(next, size)`
/// takes the printable ASCII that begins the `size` units at `next` and returns how many it
/// took; every other code point goes to `show` as showNextCodePoint hands it on.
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

/// The cells a code point takes on a terminal: 0 for combining marks and other zero-width
/// characters, 2 for East Asian wide and fullwidth ones, 1 for the rest.
int cellWidth(char32_t c);

/// Writes the UTF-8 form of `c` to `out`, which has room for 4 bytes; returns its length.
inline std::size_t encodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

} // namespace nuv::detail

#endif
