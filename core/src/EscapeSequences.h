#ifndef NUV_CORE_ESCAPESEQUENCES_H
#define NUV_CORE_ESCAPESEQUENCES_H

#include "OutputBuffer.h"

#include <cstddef>

namespace nuv::detail {

/// An SGR colour sequence, in a block of fixed size that is copied whole.
struct ColourSequence {
  static constexpr std::size_t room = 16;
  char bytes[room];
  std::size_t length;
};

/// The sequences of the 256 colour bytes of an attribute word, made when the core is compiled.
struct ColourSequences {
  ColourSequence ofColourByte[256];
};
extern const ColourSequences colourSequences;

/// The SGR sequence that shows an attribute word. The console's default, grey on black, is the
/// terminal's own default, and bright white on black its own foreground in bold; a black
/// background is the terminal's background.
inline const ColourSequence& colourSequence(unsigned long attribute) {
  return colourSequences.ofColourByte[attribute & 0xFF];
}

/// Appends the SGR sequence of the attribute. Out of line, so that the calls that write none
/// keep a small frame.
[[gnu::noinline]] inline void appendColourSequence(OutputBuffer& out, unsigned long attribute) {
  const ColourSequence& sequence = colourSequence(attribute);
  out.appendBlock(sequence.bytes, sequence.length);
}

/// Writes the CSI sequence "ESC [ count final" at `out` and returns its end.
char* putControlSequence(char* out, unsigned long count, char final);

} // namespace nuv::detail

#endif
