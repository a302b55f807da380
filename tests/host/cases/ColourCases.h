#ifndef NUV_TESTS_COLOURCASES_H
#define NUV_TESTS_COLOURCASES_H

#include "TerminalBytes.h"

#include <ostream>
#include <string>
#include <vector>

/// The environments the host's colours are checked in, and the bytes it writes in each for
/// the same events: to a file or a pipe, and to a terminal.
namespace colour_cases {

/// The events every case replays: every colour, a tag beside its message, and debug, which
/// is the terminal's default colour.
inline const std::string events = "info Starting\nresult ok\nwarning Low disk\nerror Gone\ndebug Detail\n";

/// As to a file: no sequence at all, spaces to the tag's column. An empty file or a pipe
/// needs no row break before the first message; the last row is ended.
inline const std::string plain = "Starting" + std::string(48, ' ') + "[  OK  ]\nLow disk\nGone\nDetail\n";
/// Forced colours where no cursor sequence may go: SGR sequences only, spaces to the tag's column.
inline const std::string plainInColour = infoColour + "Starting\x1b[0m" + std::string(48, ' ') +
                                         "\x1b[0;92m[  OK  ]\x1b[0m\n\x1b[0;93mLow disk\x1b[0m\n\x1b[0;91mGone\x1b[0m\nDetail\n";
/// A terminal that takes no escape sequences gets the same, after a row break: nothing tells
/// whether its row is ended.
inline const std::string dumbTerminal = "\n" + plain;
inline const std::string dumbTerminalInColour = "\n" + plainInColour;
/// A terminal that takes escape sequences, 80 columns wide: the first row ended only if it is
/// open (terminalFirstRowBreak), colours, and a cursor move to the tag's column.
inline const std::string fillAndReturn = terminalFirstRowBreak(80);
inline const std::string terminalInColour = fillAndReturn + infoColour + "Starting\x1b[0m\x1b[57G\x1b[0;92m[  OK  ]\x1b[0m"
                                                            "\r\n\x1b[0;93mLow disk\x1b[0m\r\n\x1b[0;91mGone\x1b[0m\r\nDetail\r\n";
inline const std::string terminalWithoutColour = fillAndReturn + "Starting\x1b[57G[  OK  ]\r\nLow disk\r\nGone\r\nDetail\r\n";

/// Every case starts from no colour variable at all and a terminal type that takes escape
/// sequences, then makes its changes: "NAME=value" sets NAME, a bare "NAME" removes it.
inline const std::vector<std::string> startingEnvironment{"NO_COLOR", "FORCE_COLOR", "CLICOLOR_FORCE",
                                                          "TERM=xterm-256color"};

struct ColourCase {
  const char* name;
  std::vector<std::string> environment;
  std::string redirected; ///< What a file or a pipe gets.
  std::string onTerminal; ///< What a terminal gets (POSIX).
};

inline void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

inline const std::vector<ColourCase> cases{
    {"NoVariable", {}, plain, terminalInColour},
    {"TermUnset", {"TERM"}, plain, dumbTerminal},
    {"TermEmpty", {"TERM="}, plain, dumbTerminal},
    {"TermDumb", {"TERM=dumb"}, plain, dumbTerminal},
    {"NoColor", {"NO_COLOR=1"}, plain, terminalWithoutColour},
    {"NoColorEmptyAsksNothing", {"NO_COLOR="}, plain, terminalInColour},
    {"ForceColor", {"FORCE_COLOR=1"}, plainInColour, terminalInColour},
    {"ForceColorAnyValueButZero", {"FORCE_COLOR=3"}, plainInColour, terminalInColour},
    {"ForceColorZeroAsksNothing", {"FORCE_COLOR=0"}, plain, terminalInColour},
    {"ForceColorEmptyAsksNothing", {"FORCE_COLOR="}, plain, terminalInColour},
    {"CliColorForce", {"CLICOLOR_FORCE=1"}, plainInColour, terminalInColour},
    {"CliColorForceZeroAsksNothing", {"CLICOLOR_FORCE=0"}, plain, terminalInColour},
    {"EitherForcesColour", {"FORCE_COLOR=0", "CLICOLOR_FORCE=1"}, plainInColour, terminalInColour},
    {"ForceColorOnADumbTerminal", {"TERM=dumb", "FORCE_COLOR=1"}, plainInColour, dumbTerminalInColour},
    {"ForceColorWithoutTerm", {"TERM", "CLICOLOR_FORCE=1"}, plainInColour, dumbTerminalInColour},
    {"NoColorWinsOverForceColor", {"NO_COLOR=1", "FORCE_COLOR=1"}, plain, terminalWithoutColour},
    {"NoColorWinsOverCliColorForce", {"NO_COLOR=1", "CLICOLOR_FORCE=1"}, plain, terminalWithoutColour},
    {"NoColorWinsOnADumbTerminal", {"TERM=dumb", "FORCE_COLOR=1", "NO_COLOR=1"}, plain, dumbTerminal},
};

/// The starting environment with the case's changes.
inline std::vector<std::string> environmentOf(const ColourCase& c) {
  std::vector<std::string> changes = startingEnvironment;
  changes.insert(changes.end(), c.environment.begin(), c.environment.end());
  return changes;
}

} // namespace colour_cases

#endif
