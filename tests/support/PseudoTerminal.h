#ifndef NUV_TESTS_PSEUDOTERMINAL_H
#define NUV_TESTS_PSEUDOTERMINAL_H

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

struct TerminalRun {
  int exitCode = -1; ///< The exit status, or -1 when the program could not be run or was killed.
  std::string output; ///< Every byte the program wrote to the terminal, as it wrote it.
};

/// How the pseudo-terminal treats what passes through it.
enum class TerminalMode {
  /// Output passed on unprocessed, so the bytes are exactly the program's; no signals.
  Raw,
  /// As a user's terminal: "\n" written goes out as "\r\n", and Ctrl-C typed interrupts.
  Interactive,
};

/// A program running on a new pseudo-terminal of the given size, as its controlling
/// terminal and its standard streams. The program gets our environment with
/// TERM=xterm-256color, the kind of terminal the tests read the output with, then the changes
/// in `environment`: "NAME=value" sets NAME, a bare "NAME" removes it.
class TerminalSession {
public:
  TerminalSession(const std::string& program, const std::vector<std::string>& arguments, unsigned short columns,
                  unsigned short rows, const std::vector<std::string>& environment = {},
                  TerminalMode mode = TerminalMode::Raw);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  /// Reads what the program writes until `text` has come; false when the program and every
  /// process it started closed the terminal before.
  bool waitFor(const std::string& text);
  /// The same, until `done` holds of every byte the program wrote so far.
  bool waitUntil(const std::function<bool(const std::string& output)>& done);
  /// Every byte the program wrote so far.
  const std::string& output() const { return run.output; }
  /// Sends the bytes as typed on the terminal's keyboard.
  void type(const std::string& keys);
  /// Reads until the terminal is closed and waits for the program to end.
  TerminalRun finish();

private:
  /// Reads once; false at the end.
  bool readMore();

  int terminal = -1;
  pid_t child = -1;
  TerminalRun run;
};

/// Runs a program to its end on a new raw pseudo-terminal (see TerminalSession).
TerminalRun runInPseudoTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                unsigned short columns, unsigned short rows,
                                const std::vector<std::string>& environment = {});

} // namespace testing_support

#endif
