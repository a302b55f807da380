#ifndef NUV_TESTS_TERMINALBYTES_H
#define NUV_TESTS_TERMINALBYTES_H

#include <string>

/// What the core writes before the first message on a terminal that takes escape sequences and
/// reports its width: down a row, a row of spaces, back and up, every row it passed erased.
inline std::string terminalFirstRowBreak(int columns) {
  return "\x1b" "D" + std::string(static_cast<std::size_t>(columns), ' ') + "\r\x1b[K\x1b[A\x1b[K";
}

/// The info level's colour: bold in the terminal's own foreground.
inline const std::string infoColour = "\x1b[0;1m";

#endif
