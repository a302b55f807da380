#include "PseudoTerminal.h"
#include "Environment.h"

#include <cerrno>
#include <cstdlib>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

TerminalRun runInPseudoTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                unsigned short columns, unsigned short rows,
                                const std::vector<std::string>& environment) {
  TerminalRun run;
  termios settings{};
  cfmakeraw(&settings);
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> changes{"TERM=xterm-256color"};
  changes.insert(changes.end(), environment.begin(), environment.end());
  std::vector<std::string> childEnvironment = changedEnvironment(ourEnvironment(), changes);
  std::vector<char*> envp;
  for (std::string& entry : childEnvironment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, &settings, &size);
  if (child < 0)
    return run;
  if (child == 0) {
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }

  char chunk[65536];
  for (;;) {
    const ssize_t n = read(terminal, chunk, sizeof chunk);
    if (n > 0)
      run.output.append(chunk, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break; // EIO: the program and every process it started have closed the terminal.
  }
  close(terminal);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  return run;
}

} // namespace testing_support
