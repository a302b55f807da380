#ifndef NUV_TESTS_TESTCOMMAND_H
#define NUV_TESTS_TESTCOMMAND_H

// nuv_test_command: a command for "nuv_host run" to start in the tests, the same on both
// targets. Its first argument says what it does:
//   exit N                        exits with status N
//   print-arguments ARG...        writes each argument on a line of its own, exits 0
//   write-both                    writes "out 1", "err 2", "out 3", "err 4" to standard
//                                 output and standard error in turn, exits 1
//   write-lines COUNT LENGTH N    writes COUNT lines of LENGTH bytes (lineText), exits N
//   write-crlf-lines COUNT LENGTH N   the same, each line ended by "\r\n"
//   write-unended LENGTH N        writes LENGTH bytes and no line end, exits N
//   write-controls                writes controlText, exits 1
//   echo-input                    copies standard input to standard output, exits 0
//   raise SIGNAL                  ends itself with the signal (POSIX)
//   wait-for-interrupt            writes "ready" to the terminal, then waits to be
//                                 interrupted; exits 4 when nothing came in a minute
//   survive-interrupt             the same, but catches the interrupt and exits 0

#include <string>
#include <vector>

namespace test_command {

/// Line `index` (from 0) of write-lines, LENGTH bytes without its "\n".
inline std::string lineText(std::size_t index, std::size_t length) {
  std::string text = "line " + std::to_string(index) + " ";
  while (text.size() < length)
    text += static_cast<char>('a' + text.size() % 26);
  text.resize(length);
  return text;
}

/// What write-controls writes: an escape sequence, invalid UTF-8, a NUL, and line ends of
/// both kinds.
inline const std::string controlText = std::string("a\x1B[2Jb\xFF" "c\0d\r\ne\r\r\n", 16);

/// Does what the arguments (without the program's name) say; returns the exit status.
int run(const std::vector<std::string>& arguments);

/// What each platform does its own way.
void writeToTerminal(const std::string& text);
void raiseSignal(int signal);
/// From now on the terminal's interrupt is caught rather than ending the command.
void catchInterrupt();
/// Waits at most a minute for the interrupt; true when it came and was caught.
bool waitForInterrupt();

} // namespace test_command

#endif
