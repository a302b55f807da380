#include "Command.h"

#include "SystemMessage.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace nuv_host {

namespace {

/// The write end of the pipe the signal handlers write each signal's number to, so that a
/// wait in poll wakes for it.
int signalPipeInput = -1;

extern "C" void noteSignal(int signal) {
  const int savedErrno = errno;
  const auto number = static_cast<unsigned char>(signal);
  // A full pipe has enough to wake the wait already.
  if (::write(signalPipeInput, &number, 1) < 0) {
  }
  errno = savedErrno;
}

/// The signals the host catches while the command runs: those passed on to it, and the ones
/// that tell of its own changes (it ended or stopped) and of the host's being continued.
constexpr std::array<int, 4> passedSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr std::array<int, 2> followedSignals{SIGCHLD, SIGCONT};

/// While it lives, the signals above come to the host as bytes on a pipe. A signal passed
/// on that the host was started ignoring (as a shell starts background jobs, or nohup) stays
/// ignored, for the command too.
class CaughtSignals {
public:
  CaughtSignals() {
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
      failure = errno;
      ends[0] = ends[1] = -1;
      return;
    }
    signalPipeInput = ends[1];
    sigemptyset(&resetInCommand);
    // The host ignores these itself; the command gets them as a program expects them.
    sigaddset(&resetInCommand, SIGPIPE);
    sigaddset(&resetInCommand, SIGXFSZ);
    std::size_t at = 0;
    for (const int signal : passedSignals)
      catchUnlessIgnored(signal, previous[at++], true);
    for (const int signal : followedSignals)
      catchUnlessIgnored(signal, previous[at++], false);
  }
  ~CaughtSignals() {
    std::size_t at = 0;
    for (const int signal : passedSignals)
      sigaction(signal, &previous[at++], nullptr);
    for (const int signal : followedSignals)
      sigaction(signal, &previous[at++], nullptr);
    signalPipeInput = -1;
    for (const int end : ends) {
      if (end >= 0)
        ::close(end);
    }
  }
  CaughtSignals(const CaughtSignals&) = delete;
  CaughtSignals& operator=(const CaughtSignals&) = delete;

  /// 0 when the signals are caught, else the system's error code.
  int error() const { return failure; }
  int pipeOutput() const { return ends[0]; }
  const sigset_t& defaultsInCommand() const { return resetInCommand; }

private:
  void catchUnlessIgnored(int signal, struct sigaction& was, bool keepIgnored) {
    struct sigaction noting {};
    noting.sa_handler = noteSignal;
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    sigaction(signal, &noting, &was);
    if (keepIgnored && was.sa_handler == SIG_IGN)
      sigaction(signal, &was, nullptr);
    else
      sigaddset(&resetInCommand, signal);
  }

  int ends[2] = {-1, -1};
  int failure = 0;
  sigset_t resetInCommand;
  struct sigaction previous[passedSignals.size() + followedSignals.size()] {};
};

/// The controlling terminal's foreground, which a command in a process group of its own needs
/// to read the terminal or change its settings (a password prompt): handed to it when it stops
/// for want of it, and taken back when it ends or stops otherwise.
class TerminalForeground {
public:
  ~TerminalForeground() {
    takeBack();
    if (terminal >= 0)
      ::close(terminal);
  }

  /// Gives the terminal to the group when the host has it to give; true then.
  bool giveTo(pid_t group) {
    if (!hostHasIt())
      return false;
    setForeground(group);
    given = true;
    return true;
  }
  void takeBack() {
    if (given)
      setForeground(getpgrp());
    given = false;
  }
  bool isGiven() const { return given; }

private:
  bool hostHasIt() {
    if (terminal < 0)
      terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return terminal >= 0 && tcgetpgrp(terminal) == getpgrp();
  }
  /// From the background too: SIGTTOU, which would stop the host for asking, is held back.
  void setForeground(pid_t group) {
    sigset_t ttou, previousMask;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &previousMask);
    tcsetpgrp(terminal, group);
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  }

  int terminal = -1;
  bool given = false;
};

CommandOutcome systemFailure(int error) {
  return {CommandOutcome::Kind::CannotRun, error, nuv::platform::systemMessage(error)};
}

} // namespace

struct CommandProcess::State {
  CaughtSignals signals;
  TerminalForeground foreground;
  pid_t child = -1;
  int output = -1;
  bool watchingStandardOutput = true;
  bool exited = false;
  int status = 0;
  /// The command stopped for want of the terminal while the host could not give it.
  bool wantsTerminal = false;
  /// The command was stopped from the terminal while it had it (Ctrl-Z).
  bool stoppedFromTerminal = false;

  ~State() {
    if (output >= 0)
      ::close(output);
  }

  /// Starts the command with both its output streams on `outputEnd`; 0, else the error.
  int spawn(const std::vector<std::string>& command, int outputEnd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputEnd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputEnd, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &signals.defaultsInCommand());
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    // A process group of its own, group id its process id, so that it can be ended with every
    // process it starts, and never the script that started the host.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& argument : command)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error;
  }

  /// Takes in how the command stands now: ended, or stopped.
  void followChild() {
    if (exited)
      return;
    int now = 0;
    pid_t changed;
    while ((changed = waitpid(child, &now, WNOHANG | WUNTRACED)) == -1 && errno == EINTR) {
    }
    if (changed != child)
      return;
    if (WIFSTOPPED(now)) {
      followStop(WSTOPSIG(now));
      return;
    }
    exited = true;
    status = now;
    foreground.takeBack();
  }

  void followStop(int stopSignal) {
    if (stopSignal == SIGTTIN || stopSignal == SIGTTOU) {
      wantsTerminal = !foreground.giveTo(child);
      if (!wantsTerminal)
        killpg(child, SIGCONT);
    } else if (foreground.isGiven()) {
      // Stopped from the terminal it had: the host and its own group stop too, as the whole
      // job does when no command has the terminal, so that the shell gets it back.
      foreground.takeBack();
      stoppedFromTerminal = true;
      kill(0, SIGTSTP);
    }
  }

  /// The host goes on after being stopped, or after it came to the foreground again.
  void followContinue() {
    if (exited)
      return;
    if (stoppedFromTerminal || wantsTerminal) {
      if (foreground.giveTo(child)) {
        stoppedFromTerminal = wantsTerminal = false;
        killpg(child, SIGCONT);
      }
    }
  }

  /// Takes in the signals that came; the one to pass on, if any.
  int takeSignals() {
    unsigned char numbers[64];
    int passed = 0;
    ssize_t count;
    while ((count = ::read(signals.pipeOutput(), numbers, sizeof numbers)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        const int signal = numbers[i];
        if (signal == SIGCHLD)
          followChild();
        else if (signal == SIGCONT)
          followContinue();
        else if (passed == 0 || passed == SIGINT)
          passed = signal; // One that ends the step outweighs an interrupt.
      }
    }
    return passed;
  }

  /// Reads once from the command's output; false once it has ended.
  bool readOutput(OutputSpool& spool) {
    char chunk[65536];
    const ssize_t count = ::read(output, chunk, sizeof chunk);
    if (count > 0) {
      spool.append(chunk, static_cast<std::size_t>(count));
      return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
      return true;
    ::close(output);
    output = -1;
    return false;
  }
};

CommandProcess::CommandProcess(std::unique_ptr<State> started) : state(std::move(started)) {}

CommandProcess::~CommandProcess() = default;

std::variant<std::unique_ptr<CommandProcess>, CommandOutcome>
CommandProcess::start(const std::vector<std::string>& command) {
  auto state = std::make_unique<State>();
  if (const int error = state->signals.error())
    return systemFailure(error);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return systemFailure(errno);
  const int error = state->spawn(command, ends[1]);
  ::close(ends[1]);
  if (error != 0) {
    ::close(ends[0]);
    if (error == ENOENT || error == ENOTDIR)
      return CommandOutcome{CommandOutcome::Kind::NotFound, error, nuv::platform::systemMessage(error)};
    return systemFailure(error);
  }
  state->output = ends[0];
  return std::unique_ptr<CommandProcess>(new CommandProcess(std::move(state)));
}

CommandActivity CommandProcess::wait(std::chrono::milliseconds longest, OutputSpool& spool) {
  State& s = *state;
  pollfd watched[3];
  nfds_t count = 0;
  watched[count++] = {s.signals.pipeOutput(), POLLIN, 0};
  const nfds_t outputAt = s.output >= 0 ? count++ : 0;
  if (outputAt != 0)
    watched[outputAt] = {s.output, POLLIN, 0};
  // Asked for no events, a pipe still tells that its reader has gone, a terminal its hangup.
  const nfds_t standardOutputAt = s.watchingStandardOutput ? count++ : 0;
  if (standardOutputAt != 0)
    watched[standardOutputAt] = {STDOUT_FILENO, 0, 0};

  CommandActivity activity;
  const bool ready = ::poll(watched, count, static_cast<int>(longest.count())) > 0;
  if (ready && watched[0].revents != 0)
    activity.signal = s.takeSignals();
  if (ready && outputAt != 0 && watched[outputAt].revents != 0)
    s.readOutput(spool);
  if (ready && standardOutputAt != 0 && watched[standardOutputAt].revents != 0) {
    s.watchingStandardOutput = false;
    activity.standardOutputGone = (watched[standardOutputAt].revents & (POLLERR | POLLHUP)) != 0;
  }
  // Also without a signal: one that came before the handlers were in place is not lost.
  s.followChild();
  activity.exited = s.exited;
  activity.outputEnded = s.output < 0;
  return activity;
}

void CommandProcess::passOn(int signal) {
  killpg(state->child, signal);
  // A stopped process acts on the signal only once it goes on.
  killpg(state->child, SIGCONT);
}

void CommandProcess::askToEnd() { passOn(SIGTERM); }

void CommandProcess::endAll() { killpg(state->child, SIGKILL); }

bool CommandProcess::anyProcessLeft() const { return killpg(state->child, 0) == 0 || errno == EPERM; }

CommandOutcome CommandProcess::outcome() const {
  const int status = state->status;
  if (WIFSIGNALED(status))
    return {CommandOutcome::Kind::Signalled, WTERMSIG(status), signalDescription(WTERMSIG(status))};
  return {CommandOutcome::Kind::Exited, WEXITSTATUS(status), {}};
}

long interruptedStatus() { return 128 + SIGINT; }

std::string signalDescription(int signal) { return strsignal(signal); }

} // namespace nuv_host
