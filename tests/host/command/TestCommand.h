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
//   write-colours                 writes colourText, exits 1
//   wait MS                       waits MS milliseconds, exits 0
//   wait-for-file PATH            waits, a minute at most, until PATH exists, exits 0
//   create-file PATH N            creates PATH, empty, exits with status N
//   leave-child PIDFILE           starts "wait 60000" (this program) as its child, which
//                                 keeps the output, writes both process ids to PIDFILE, one
//                                 a line, and waits a minute, exits 0
//   hold-output PIDFILE           starts "wait 30000" in a session of its own (POSIX), which
//                                 keeps the output, writes its process id, and exits 0
//   hold-output-until-interrupt   starts a child, in its process group, that waits until
//                                 this program has exited with 0, then writes "ready" to the
//                                 terminal and waits a minute (POSIX)
//   signal-host SIGNAL [ignore]   sends the signal to its parent, ignoring it itself when
//                                 asked, and waits a minute, exits 0 (POSIX)
//   ignore-quit                   ignores SIGQUIT, writes "ready" to the terminal and
//                                 waits a minute, exits 0 (POSIX)
//   read-terminal                 writes "ready" to the terminal, reads a line from it
//                                 and writes it to standard output, exits 0 (POSIX)
//   write-forever PIDFILE         writes its process id, then lines for twenty seconds at
//                                 most, exits 7
//   is-running PID                exits 1 once the process is gone, 0 while it still runs
//                                 after ten seconds
//   end-process PID               ends the process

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

/// What write-colours writes: colour sequences, which a step's shown output leaves out,
/// around other sequences, which it shows.
inline const std::string colourText =
    "\x1B[31mred\x1B[0m \x1B[1;38;2;1;2;3mbold\x1B[m \x1B]2;title\x07 \x1B[2J \x1B[?25l \x1B[>4;2m end\n";

/// Does what the arguments (without the program's name) say; returns the exit status.
int run(const std::vector<std::string>& arguments);

/// What each platform does its own way.
void writeToTerminal(const std::string& text);
void raiseSignal(int signal);
void waitFor(unsigned long milliseconds);
long ownProcessId();
/// Starts this program again with the arguments, its output streams this one's; a session of
/// its own when asked (POSIX). The process id, or -1.
long startAgain(const std::vector<std::string>& arguments, bool ownSession);
bool isRunning(long processId);
void endProcess(long processId);
/// What only POSIX does; false elsewhere.
bool ignoreSignal(int signal);
bool signalParent(int signal);
/// Writes "ready" to the terminal once this program's parent has gone, then waits a minute.
void readyOnceOrphaned(long parentId);
/// Reads a line from the terminal; empty without one.
std::string readTerminalLine();
/// From now on the terminal's interrupt is caught rather than ending the command.
void catchInterrupt();
/// Waits at most a minute for the interrupt; true when it came and was caught.
bool waitForInterrupt();

} // namespace test_command

#endif
