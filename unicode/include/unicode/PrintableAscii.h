#ifndef NUV_UNICODE_PRINTABLEASCII_H
#define NUV_UNICODE_PRINTABLEASCII_H

// Most text is printable ASCII, shown as it is and one cell wide: it is found and copied here,
// sixteen units at a time with SSE2 where the target has it, one at a time elsewhere.
#include "unicode/TerminatedText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nuv::unicode {

/// Printable ASCII, U+0020 to U+007E.
inline bool isPrintableAscii(wchar_t unit) {
  return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<wchar_t>>(unit)) - 0x20 < 0x5F;
}

#if defined(__SSE2__)
/// Sixteen units as bytes, packed with saturation: every printable unit stays as it is and
/// every other one becomes a byte outside the printable range (a unit above 0xFF saturates to
/// 0xFF, one that is negative as a signed number to 0).
inline __m128i packSixteen(const SixteenUnits& units) {
  if constexpr (sizeof(wchar_t) == 4)
    return _mm_packus_epi16(_mm_packs_epi32(units.part[0], units.part[1]),
                            _mm_packs_epi32(units.part[2], units.part[3]));
  else
    return _mm_packus_epi16(units.part[0], units.part[1]);
}

/// A bit for each byte, from the lowest, set where the byte is not printable ASCII.
inline unsigned notPrintableBits(__m128i bytes) {
  // b - 0x20 below 0x5F, unsigned, as a signed comparison of b - 0x20 - 0x80, marks the
  // printable bytes; the bits are then inverted. (Asked for the others directly, GCC compares
  // and inverts in the vector registers, two instructions more.)
  const __m128i printable = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - 0x20))),
                                           _mm_set1_epi8(static_cast<char>(0x5F - 0x80)));
  return static_cast<unsigned>(_mm_movemask_epi8(printable)) ^ 0xFFFFu;
}

/// Copies sixteen units as bytes when all of them are printable ASCII; false, having copied
/// nothing that counts, when one is not.
inline bool copySixteenPrintable(const wchar_t* text, char* out) {
  SixteenUnits units;
  for (int i = 0; i < SixteenUnits::registers; ++i)
    units.part[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text) + i);
  const __m128i bytes = packSixteen(units);
  if (notPrintableBits(bytes) != 0)
    return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  return true;
}
#else
inline bool copySixteenPrintable(const wchar_t* text, char* out) {
  std::uint32_t outside = 0;
  for (std::size_t k = 0; k < 16; ++k)
    outside |= !isPrintableAscii(text[k]);
  if (outside != 0)
    return false;
  for (std::size_t k = 0; k < 16; ++k)
    out[k] = static_cast<char>(text[k]);
  return true;
}
#endif

#if defined(__SSE2__)
/// Copies eight units as bytes when all of them are printable ASCII, as copySixteenPrintable
/// does; the eight bytes behind them in `out` may be written too.
inline bool copyEightPrintable(const wchar_t* text, char* out) {
  const auto* units = reinterpret_cast<const __m128i*>(text);
  __m128i bytes;
  if constexpr (sizeof(wchar_t) == 4)
    bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(units), _mm_loadu_si128(units + 1)), _mm_setzero_si128());
  else
    bytes = _mm_packus_epi16(_mm_loadu_si128(units), _mm_setzero_si128());
  if ((notPrintableBits(bytes) & 0xFF) != 0)
    return false;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
  return true;
}
#endif

#if defined(__SSE2__)
/// Copies sixteen units of a NUL-terminated text as bytes to `out`, which has room for
/// sixteen, and returns a bit for each unit that is not printable ASCII, from the lowest; the
/// bytes from the first such unit on mean nothing. The units lie in one page.
inline unsigned copySixteenMarkingOthers(const wchar_t* text, char* out) {
  const __m128i bytes = packSixteen(loadSixteenUnits(text));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
  return notPrintableBits(bytes);
}
#endif

/// Copies the printable ASCII that begins the NUL-terminated text to `out` as bytes, `room`
/// units at most, measuring the text as it goes; returns how many units that is. The unit
/// behind them is the NUL, another that is not printable ASCII, or the first there was no
/// room for.
inline std::size_t copyPrintableAsciiOfTerminated(const wchar_t* text, char* out, std::size_t room) {
  std::size_t done = 0;
#if defined(__SSE2__)
  while (room - done >= 16) {
    // Sixteen at a time up to the page's end or the room's, then a unit at a time up to the
    // page's end, fewer than sixteen.
    const std::size_t pageEnd = done + unitsToPageEnd(text + done);
    for (const std::size_t blocksEnd = std::min(pageEnd, room); done + 16 <= blocksEnd; done += 16) {
      if (const unsigned others = copySixteenMarkingOthers(text + done, out + done); others != 0)
        return done + static_cast<std::size_t>(__builtin_ctz(others));
    }
    for (; done < pageEnd && done < room; ++done) {
      if (!isPrintableAscii(text[done]))
        return done;
      out[done] = static_cast<char>(text[done]);
    }
  }
#endif
  for (; done < room && isPrintableAscii(text[done]); ++done)
    out[done] = static_cast<char>(text[done]);
  return done;
}

/// Copies the printable ASCII that begins the text, `size` units at most, to `out` as bytes;
/// returns how many units that is.
inline std::size_t copyPrintableAscii(const wchar_t* text, std::size_t size, char* out) {
  std::size_t done = 0;
  while (done + 16 <= size && copySixteenPrintable(text + done, out + done))
    done += 16;
  // The last sixteen units, overlapping those already copied, spare a unit-by-unit tail.
  if (done < size && size >= 16 && done + 16 > size && copySixteenPrintable(text + size - 16, out + size - 16))
    return size;
#if defined(__SSE2__)
  // A short text, of eight to fifteen units, as two blocks of eight that may overlap.
  if (done == 0 && size >= 8 && size < 16 && copyEightPrintable(text, out) &&
      copyEightPrintable(text + size - 8, out + size - 8))
    return size;
#endif
  for (; done < size && isPrintableAscii(text[done]); ++done)
    out[done] = static_cast<char>(text[done]);
  return done;
}

} // namespace nuv::unicode

#endif
