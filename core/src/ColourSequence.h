#ifndef NUV_CORE_COLOURSEQUENCE_H
#define NUV_CORE_COLOURSEQUENCE_H

namespace nuv::detail {

/// Room for the longest SGR sequence colourSequence writes.
inline constexpr int colourSequenceCapacity = 32;

/// Writes the SGR sequence that shows an attribute word and returns its length. The
/// console's default, grey on black, is the terminal's own default; a black background is
/// the terminal's background.
int colourSequence(unsigned long attribute, char (&sequence)[colourSequenceCapacity]);

} // namespace nuv::detail

#endif
