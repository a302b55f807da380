#ifndef NUV_TESTS_PSEUDOTERMINAL_H
#define NUV_TESTS_PSEUDOTERMINAL_H

#include <string>
#include <vector>

namespace testing_support {

struct TerminalRun {
  int exitCode = -1; ///< The exit status, or -1 when the program could not be run or was killed.
  std::string output; ///< Every byte the program wrote to the terminal, as it wrote it.
};

/// Runs a program on a new pseudo-terminal of the given size, as its controlling terminal and
/// its standard streams. The terminal passes output on unprocessed, so the bytes are exactly
/// the program's. The program gets our environment with TERM=xterm-256color, the kind of
/// terminal the tests read the output with, then the changes in `environment`: "NAME=value"
/// sets NAME, a bare "NAME" removes it.
TerminalRun runInPseudoTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                unsigned short columns, unsigned short rows,
                                const std::vector<std::string>& environment = {});

} // namespace testing_support

#endif
