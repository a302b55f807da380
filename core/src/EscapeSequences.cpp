// Built by hand rather than with snprintf, the colour sequences when the core is compiled: a
// sequence is written for nearly every console call on a terminal.
#include "EscapeSequences.h"

#include "ConsoleAttribute.h"

namespace nuv::detail {

namespace {

/// The ANSI colour number (red 1, green 2, blue 4) of a console colour (blue 1, green 2, red 4).
constexpr unsigned long ansiColour(unsigned long consoleColour) {
  return ((consoleColour & 1) << 2) | (consoleColour & 2) | ((consoleColour & 4) >> 2);
}

/// Writes the decimal digits of the value at `out`; returns the end. The digits are counted
/// first, then written from the last one back, in place.
constexpr char* putDecimal(char* out, unsigned long value) {
  char* end = out + 1;
  for (unsigned long rest = value; rest >= 10; rest /= 10)
    ++end;
  for (char* digit = end; digit != out; value /= 10)
    *--digit = static_cast<char>('0' + value % 10);
  return end;
}

constexpr char* putText(char* out, const char* text) {
  while (*text != '\0')
    *out++ = *text++;
  return out;
}

/// Bright white on black: the console's brightest text on its own background.
constexpr unsigned long brightWhiteOnBlack = 0x0F;

constexpr ColourSequence makeColourSequence(unsigned long attribute) {
  ColourSequence sequence{};
  char* out = putText(sequence.bytes, "\x1b[0");
  // Bold in the terminal's own foreground: a fixed white is lost on a light background, while
  // the theme's foreground reads on whatever background the theme has.
  if ((attribute & 0xFF) == brightWhiteOnBlack) {
    out = putText(out, ";1");
  } else if ((attribute & 0xFF) != defaultAttribute) {
    const unsigned long foreground = attribute & 0xF;
    const unsigned long background = (attribute >> 4) & 0xF;
    out = putDecimal(putText(out, ";"), (foreground & 8 ? 90 : 30) + ansiColour(foreground));
    if (background != 0)
      out = putDecimal(putText(out, ";"), (background & 8 ? 100 : 40) + ansiColour(background));
  }
  *out++ = 'm';
  sequence.length = static_cast<std::size_t>(out - sequence.bytes);
  return sequence;
}

constexpr ColourSequences makeColourSequences() {
  ColourSequences made{};
  for (unsigned long colourByte = 0; colourByte < 256; ++colourByte)
    made.ofColourByte[colourByte] = makeColourSequence(colourByte);
  return made;
}

} // namespace

constexpr ColourSequences colourSequences = makeColourSequences();

char* putControlSequence(char* out, unsigned long count, char final) {
  *out++ = '\x1b';
  *out++ = '[';
  out = putDecimal(out, count);
  *out++ = final;
  return out;
}

} // namespace nuv::detail
