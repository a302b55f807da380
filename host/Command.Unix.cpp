#include "Command.h"

#include "SystemMessage.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

extern char** environ;

namespace nuv_host {

namespace {

/// Set by the handler while the command runs.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void noteInterrupt(int) { interrupted = 1; }

/// Keeps the terminal's interrupt and quit signals from ending the host while it lives: the
/// command, in the same process group, gets them too and ends, and the host goes on to show
/// how it ended. A signal the host was started ignoring (as a shell starts background jobs)
/// stays ignored, for the command too.
class InterruptsNoted {
public:
  InterruptsNoted() {
    interrupted = 0;
    // The host ignores these itself; the command gets them as a program expects them.
    sigemptyset(&reset);
    sigaddset(&reset, SIGPIPE);
    sigaddset(&reset, SIGXFSZ);
    note(SIGINT, previousInterrupt);
    note(SIGQUIT, previousQuit);
  }
  ~InterruptsNoted() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGQUIT, &previousQuit, nullptr);
  }
  InterruptsNoted(const InterruptsNoted&) = delete;
  InterruptsNoted& operator=(const InterruptsNoted&) = delete;

  bool came() const { return interrupted != 0; }
  /// The signals the command gets with their default handling.
  const sigset_t& resetInCommand() const { return reset; }

private:
  void note(int signal, struct sigaction& previous) {
    struct sigaction noting {};
    noting.sa_handler = noteInterrupt;
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    sigaction(signal, &noting, &previous);
    if (previous.sa_handler == SIG_IGN)
      sigaction(signal, &previous, nullptr);
    else
      sigaddset(&reset, signal);
  }

  sigset_t reset;
  struct sigaction previousInterrupt {};
  struct sigaction previousQuit {};
};

/// Starts the command with both its output streams on `output`; the process id, or the
/// outcome of a command that could not start.
std::variant<pid_t, CommandOutcome> start(const std::vector<std::string>& command, int output,
                                          const sigset_t& defaults) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (const std::string& argument : command)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error == 0)
    return child;
  if (error == ENOENT || error == ENOTDIR)
    return CommandOutcome{CommandOutcome::Kind::NotFound, error, nuv::platform::systemMessage(error)};
  return CommandOutcome{CommandOutcome::Kind::CannotRun, error, nuv::platform::systemMessage(error)};
}

CommandOutcome waitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) == -1) {
    if (errno != EINTR)
      return {CommandOutcome::Kind::CannotRun, errno, nuv::platform::systemMessage(errno)};
  }
  if (WIFSIGNALED(status))
    return {CommandOutcome::Kind::Signalled, WTERMSIG(status), strsignal(WTERMSIG(status))};
  return {CommandOutcome::Kind::Exited, WEXITSTATUS(status), {}};
}

} // namespace

CommandOutcome runCapturingOutput(const std::vector<std::string>& command, OutputSpool& spool) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return {CommandOutcome::Kind::CannotRun, errno, nuv::platform::systemMessage(errno)};
  const InterruptsNoted interrupts;
  std::variant<pid_t, CommandOutcome> started = start(command, ends[1], interrupts.resetInCommand());
  ::close(ends[1]);
  if (const auto* failed = std::get_if<CommandOutcome>(&started)) {
    ::close(ends[0]);
    return *failed;
  }
  spool.appendAllFrom(ends[0]);
  ::close(ends[0]);
  const CommandOutcome outcome = waitFor(std::get<pid_t>(started));
  if (interrupts.came() && outcome.kind == CommandOutcome::Kind::Exited && outcome.code == 0)
    return {CommandOutcome::Kind::Interrupted, 128 + SIGINT, {}};
  return outcome;
}

} // namespace nuv_host
