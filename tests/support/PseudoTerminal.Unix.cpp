/*
 * Runs a program on a new pseudo-terminal and gathers what it writes. The constructor forks the
 * child; the waiting calls and finish() read through readMore(), which appends to the one
 * run.output, so a wait also finds text that came earlier. finish() drains the terminal, reaps the
 * child and sets child to -1; after that a wait reads nothing more and another finish() returns
 * the stored result.
 */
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

namespace {

termios settingsFor(TerminalMode mode) {
  termios settings{};
  cfmakeraw(&settings);
  if (mode == TerminalMode::Interactive) {
    settings.c_oflag |= OPOST | ONLCR;
    settings.c_lflag |= ISIG;
    settings.c_cc[VINTR] = 0x03;
    settings.c_cc[VQUIT] = 0x1C;
  }
  return settings;
}

} // namespace

TerminalSession::TerminalSession(const std::string& program, const std::vector<std::string>& arguments,
                                 unsigned short columns, unsigned short rows,
                                 const std::vector<std::string>& environment, TerminalMode mode) {
  termios settings = settingsFor(mode);
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;

  // The argument and environment arrays are built before the fork, so the child has only execve
  // left to call. They point into strings that must stay unchanged until then.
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

  child = forkpty(&terminal, nullptr, &settings, &size);
  if (child == 0) {
    // execve returns only on failure; _exit then ends the child without running the exit handlers
    // or flushing the stdio buffers it copied from the parent.
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (child > 0)
    finish();
}

bool TerminalSession::readMore() {
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(terminal, chunk, sizeof chunk);
    if (n > 0) {
      run.output.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0 || errno != EINTR)
      return false; // EIO: the program and every process it started have closed the terminal.
  }
}

bool TerminalSession::waitFor(const std::string& text) {
  return waitUntil([&text](const std::string& output) { return output.find(text) != std::string::npos; });
}

bool TerminalSession::waitUntil(const std::function<bool(const std::string& output)>& done) {
  while (!done(run.output)) {
    if (child < 0 || !readMore())
      return false;
  }
  return true;
}

void TerminalSession::type(const std::string& keys) {
  for (std::size_t at = 0; terminal >= 0 && at < keys.size();) {
    // A write may take only part of the keys; the next one goes on from there.
    const ssize_t n = write(terminal, keys.data() + at, keys.size() - at);
    if (n <= 0)
      return;
    at += static_cast<std::size_t>(n);
  }
}

TerminalRun TerminalSession::finish() {
  if (child < 0)
    return run;
  // Reading to the end comes before waitpid, because a child blocked on a full terminal would
  // never exit.
  while (readMore()) {
  }
  close(terminal);
  terminal = -1;
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.exitCode = WEXITSTATUS(status);
  child = -1;
  return run;
}

TerminalRun runInPseudoTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                unsigned short columns, unsigned short rows,
                                const std::vector<std::string>& environment) {
  return TerminalSession(program, arguments, columns, rows, environment).finish();
}

} // namespace testing_support
