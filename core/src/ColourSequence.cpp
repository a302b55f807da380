/*
 * Turns a console attribute word into the terminal escape sequence that shows it.
 */
#include "ColourSequence.h"

#include <cstdio>

namespace nuv::detail {

namespace {

constexpr unsigned long defaultAttribute = 7;

/// The ANSI colour number (red 1, green 2, blue 4) of a console colour (blue 1, green 2, red 4).
unsigned ansiColour(unsigned long consoleColour) {
  // Blue and red trade places while green stays: 1 becomes 4, 4 becomes 1, and 6 becomes 3.
  return ((consoleColour & 1) << 2) | (consoleColour & 2) | ((consoleColour & 4) >> 2);
}

} // namespace

int colourSequence(unsigned long attribute, char (&sequence)[colourSequenceCapacity]) {
  if ((attribute & 0xFF) == defaultAttribute)
    return std::snprintf(sequence, sizeof sequence, "\x1b[0m");
  const unsigned long foreground = attribute & 0xF;
  const unsigned long background = (attribute >> 4) & 0xF;
  // The intensity bit selects the bright range: attribute 12 gives 90 + 1 = 91, attribute 4 gives
  // 30 + 1 = 31.
  const unsigned foregroundCode = (foreground & 8 ? 90 : 30) + ansiColour(foreground);
  if (background == 0)
    return std::snprintf(sequence, sizeof sequence, "\x1b[0;%um", foregroundCode);
  const unsigned backgroundCode = (background & 8 ? 100 : 40) + ansiColour(background);
  return std::snprintf(sequence, sizeof sequence, "\x1b[0;%u;%um", foregroundCode, backgroundCode);
}

} // namespace nuv::detail
