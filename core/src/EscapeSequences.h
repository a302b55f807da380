#ifndef NUV_CORE_ESCAPESEQUENCES_H
#define NUV_CORE_ESCAPESEQUENCES_H

#include <cstddef>

namespace nuv::detail {

/// Room for the longest SGR sequence colourSequence writes.
inline constexpr std::size_t colourSequenceCapacity = 32;

/// Writes the SGR sequence that shows an attribute word and returns its length. The
/// console's default, grey on black, is the terminal's own default; a black background is
/// the terminal's background.
std::size_t colourSequence(unsigned long attribute, char (&sequence)[colourSequenceCapacity]);

/// Writes the CSI sequence "ESC [ count final" at `out` and returns its end.
char* putControlSequence(char* out, unsigned long count, char final);

} // namespace nuv::detail

#endif
