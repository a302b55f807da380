#ifndef NUV_UNICODE_WIDEENCODING_H
#define NUV_UNICODE_WIDEENCODING_H

// The platform's wide text: UTF-16 where wchar_t has 16 bits (Windows), UTF-32 where it has
// 32 (Linux).
#include "unicode/ReplacementCharacter.h"

#include <cstddef>

namespace nuv::unicode {

/// Reads the code point at `next` and moves past it. Lone surrogates and values that are no
/// code point become U+FFFD.
inline char32_t decodeWide(const wchar_t*& next, const wchar_t* end) {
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

/// The most units encodeWide writes for one code point.
inline constexpr std::size_t longestWideSequence = sizeof(wchar_t) == 2 ? 2 : 1;

/// Writes the wide form of the code point `c` to `out`, which has room for
/// longestWideSequence units; returns how many it wrote.
inline std::size_t encodeWide(char32_t c, wchar_t* out) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      out[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      return 2;
    }
  }
  out[0] = static_cast<wchar_t>(c);
  return 1;
}

/// Appends the wide form of the code point `c` to a string of wchar_t.
template <typename WideString> void appendWide(WideString& text, char32_t c) {
  wchar_t units[longestWideSequence];
  const std::size_t count = encodeWide(c, units);
  for (std::size_t i = 0; i < count; ++i)
    text.push_back(units[i]);
}

} // namespace nuv::unicode

#endif
