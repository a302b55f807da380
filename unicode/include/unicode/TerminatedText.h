#ifndef NUV_UNICODE_TERMINATEDTEXT_H
#define NUV_UNICODE_TERMINATEDTEXT_H

// NUL-terminated wide text read sixteen units at a time before its end is known, as the C
// library's own wcslen reads it: a read that stays within the page of a unit known to be there
// cannot fault, though it may take units behind the NUL, which belong to other objects.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nuv::unicode {

/// Memory is mapped in pages of at least this many bytes.
inline constexpr std::uintptr_t pageBytes = 4096;

/// The units from `text` to the end of its page.
inline std::size_t unitsToPageEnd(const wchar_t* text) {
  return (pageBytes - (reinterpret_cast<std::uintptr_t>(text) & (pageBytes - 1))) / sizeof(wchar_t);
}

#if defined(__SSE2__)
/// Sixteen units of wide text.
struct SixteenUnits {
  static constexpr int registers = 16 * sizeof(wchar_t) / sizeof(__m128i);
  __m128i part[registers];
};

/// The sixteen units from `text`, which lie in one page and the first of which is the text's:
/// those behind its NUL are read too, and mean nothing. The sanitizers would report that read
/// as an overflow or a race, so this one function, which makes every such read of the core,
/// is kept free of their checks; the callers look at no unit behind the NUL.
__attribute__((no_sanitize("address", "thread"))) inline SixteenUnits loadSixteenUnits(const wchar_t* text) {
  const auto* units = reinterpret_cast<const __m128i*>(text);
  SixteenUnits loaded;
  for (int i = 0; i < SixteenUnits::registers; ++i)
    loaded.part[i] = _mm_loadu_si128(units + i);
  return loaded;
}

#endif

} // namespace nuv::unicode

#endif
