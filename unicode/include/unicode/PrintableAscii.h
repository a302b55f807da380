#ifndef NUV_UNICODE_PRINTABLEASCII_H
#define NUV_UNICODE_PRINTABLEASCII_H

// Most text is printable ASCII, shown as it is and one cell wide: it is found and copied here,
// sixteen units at a time with SSE2 where the target has it, one at a time elsewhere.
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
/// Copies sixteen units as bytes when all of them are printable ASCII; false, having copied
/// nothing that counts, when one is not.
inline bool copySixteenPrintable(const wchar_t* text, char* out) {
  const auto* units = reinterpret_cast<const __m128i*>(text);
  __m128i outside;
  __m128i bytes;
  if constexpr (sizeof(wchar_t) == 4) {
    // u - 0x20 above 0x5E, unsigned, as a signed comparison of u - 0x20 + INT_MIN.
    const __m128i shift = _mm_set1_epi32(static_cast<int>(0x80000000u - 0x20));
    const __m128i last = _mm_set1_epi32(static_cast<int>(0x80000000u + 0x5E));
    const __m128i a = _mm_loadu_si128(units);
    const __m128i b = _mm_loadu_si128(units + 1);
    const __m128i c = _mm_loadu_si128(units + 2);
    const __m128i d = _mm_loadu_si128(units + 3);
    outside = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi32(_mm_add_epi32(a, shift), last),
                                        _mm_cmpgt_epi32(_mm_add_epi32(b, shift), last)),
                           _mm_or_si128(_mm_cmpgt_epi32(_mm_add_epi32(c, shift), last),
                                        _mm_cmpgt_epi32(_mm_add_epi32(d, shift), last)));
    bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
  } else {
    const __m128i shift = _mm_set1_epi16(static_cast<short>(0x8000u - 0x20));
    const __m128i last = _mm_set1_epi16(static_cast<short>(0x8000u + 0x5E));
    const __m128i a = _mm_loadu_si128(units);
    const __m128i b = _mm_loadu_si128(units + 1);
    outside = _mm_or_si128(_mm_cmpgt_epi16(_mm_add_epi16(a, shift), last),
                           _mm_cmpgt_epi16(_mm_add_epi16(b, shift), last));
    bytes = _mm_packus_epi16(a, b);
  }
  if (_mm_movemask_epi8(outside) != 0)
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

/// Copies the printable ASCII that begins the text, `size` units at most, to `out` as bytes;
/// returns how many units that is.
inline std::size_t copyPrintableAscii(const wchar_t* text, std::size_t size, char* out) {
  std::size_t done = 0;
  while (done + 16 <= size && copySixteenPrintable(text + done, out + done))
    done += 16;
  // The last sixteen units, overlapping those already copied, spare a unit-by-unit tail.
  if (done < size && size >= 16 && done + 16 > size && copySixteenPrintable(text + size - 16, out + size - 16))
    return size;
  for (; done < size && isPrintableAscii(text[done]); ++done)
    out[done] = static_cast<char>(text[done]);
  return done;
}

} // namespace nuv::unicode

#endif
