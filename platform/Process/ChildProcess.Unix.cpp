#include "ChildProcess.h"

#include "File.h"
#include "ProgramSearch.Unix.h"
#include "SignalWatch.Unix.h"
#include "SystemMessage.h"
#include "TerminalForeground.Unix.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nuv::platform {

namespace {

/// Owns what posix_spawn is given, so that every way out frees it.
struct SpawnSettings {
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

/// Starts the program at the path with the arguments, its own name first, and both its output
/// streams on `outputEnd`: its process id, else the error in `error`.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, int outputEnd, int& error) {
  SpawnSettings settings;
  posix_spawn_file_actions_adddup2(&settings.actions, outputEnd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&settings.actions, outputEnd, STDERR_FILENO);
  // The program ignores these for its own writes; the command gets them as a program expects.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
  posix_spawnattr_setsigmask(&settings.attributes, &noneBlocked);
  // A process group of its own, group id its process id, so that it can be ended with every
  // process it starts, and never the script that started the program.
  posix_spawnattr_setpgroup(&settings.attributes, 0);
  posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  error = posix_spawn(&child, program.c_str(), &settings.actions, &settings.attributes, argv.data(), environ);
  return child;
}

StartFailure failureToStart(int error) {
  const bool notFound = error == ENOENT || error == ENOTDIR;
  return {notFound ? StartFailure::Kind::NotFound : StartFailure::Kind::CannotRun, systemMessage(error)};
}

timespec durationOf(std::chrono::milliseconds length) {
  const auto count = length.count();
  return {static_cast<time_t>(count / 1000), static_cast<long>(count % 1000) * 1000000L};
}

} // namespace

struct ChildProcess::State {
  TerminalForeground foreground;
  pid_t child = -1;
  File output;
  bool watchingStandardOutput = true;
  bool exited = false;
  int status = 0;
  /// The command stopped for want of the terminal while the program could not give it.
  bool wantsTerminal = false;
  /// The command was stopped from the terminal while it had it (Ctrl-Z).
  bool stoppedFromTerminal = false;

  /// Takes in every change of the command since the last look: ended, or stopped.
  void followChild() {
    while (!exited) {
      int now = 0;
      const pid_t changed = waitpid(child, &now, WNOHANG | WUNTRACED);
      if (changed == -1 && errno == EINTR)
        continue;
      if (changed != child)
        return;
      if (WIFSTOPPED(now)) {
        followStop(WSTOPSIG(now));
        continue;
      }
      exited = true;
      status = now;
      foreground.takeBack();
    }
  }

  void followStop(int stopSignal) {
    if (stopSignal == SIGTTIN || stopSignal == SIGTTOU) {
      wantsTerminal = !foreground.giveTo(child);
      if (!wantsTerminal)
        killpg(child, SIGCONT);
    } else if (foreground.isGiven()) {
      // Stopped from the terminal it had: the program and its own group stop too, as the whole
      // job does when no command has the terminal, so that the shell gets it back.
      foreground.takeBack();
      stoppedFromTerminal = true;
      kill(0, SIGTSTP);
    }
  }

  /// The program goes on after being stopped, or after it came to the foreground again.
  void followContinue() {
    if (!exited && (stoppedFromTerminal || wantsTerminal) && foreground.giveTo(child)) {
      stoppedFromTerminal = wantsTerminal = false;
      killpg(child, SIGCONT);
    }
  }

  /// Reads once from the command's output; closes it once it has ended.
  void readOutput(OutputSink& sink) {
    char chunk[65536];
    const ssize_t count = ::read(output.get(), chunk, sizeof chunk);
    if (count > 0)
      sink.take(chunk, static_cast<std::size_t>(count));
    else if (count == 0 || (errno != EINTR && errno != EAGAIN))
      output.close();
  }
};

ChildProcess::ChildProcess(std::unique_ptr<State> started) : state(std::move(started)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

std::variant<ChildProcess, StartFailure> ChildProcess::start(const std::vector<std::string>& command) {
  const std::variant<std::string, StartFailure> found = findProgram(command.front());
  if (const auto* failed = std::get_if<StartFailure>(&found))
    return *failed;
  const std::string& program = std::get<std::string>(found);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0)
    return failureToStart(errno);
  File readEnd(ends[0]);
  const File writeEnd(ends[1]);
  auto state = std::make_unique<State>();
  int error = 0;
  state->child = spawn(program, command, writeEnd.get(), error);
  if (error == ENOEXEC) {
    const std::variant<std::vector<std::string>, StartFailure> shell = shellCommandFor(program, command);
    if (const auto* failed = std::get_if<StartFailure>(&shell))
      return *failed;
    const std::vector<std::string>& shellCommand = std::get<std::vector<std::string>>(shell);
    state->child = spawn(shellCommand.front(), shellCommand, writeEnd.get(), error);
  }
  if (error != 0)
    return failureToStart(error);
  state->output = std::move(readEnd);
  return ChildProcess(std::move(state));
}

ChildActivity ChildProcess::wait(std::chrono::milliseconds longest, SignalWatch& signals, OutputSink& sink) {
  State& s = *state;
  pollfd watched[2];
  nfds_t count = 0;
  const bool readingOutput = s.output.isOpen();
  if (readingOutput)
    watched[count++] = {s.output.get(), POLLIN, 0};
  // Asked for no events, a pipe still tells that its reader has gone, a terminal its hangup.
  const nfds_t standardOutputAt = count;
  if (s.watchingStandardOutput)
    watched[count++] = {STDOUT_FILENO, 0, 0};

  const timespec timeout = durationOf(longest);
  const bool ready = ::ppoll(watched, count, &timeout, &signals.state().maskWhileWaiting()) > 0;
  ChildActivity activity;
  activity.signal = signals.state().takePassedOn();
  if (signals.state().takeContinued())
    s.followContinue();
  if (ready && readingOutput && watched[0].revents != 0)
    s.readOutput(sink);
  if (ready && s.watchingStandardOutput && watched[standardOutputAt].revents != 0) {
    s.watchingStandardOutput = false;
    activity.standardOutputGone = (watched[standardOutputAt].revents & (POLLERR | POLLHUP)) != 0;
  }
  // Also without a signal: a change that came before the watch was in place is not lost.
  s.followChild();
  activity.exited = s.exited;
  activity.outputEnded = !s.output.isOpen();
  return activity;
}

void ChildProcess::passOn(int signal) {
  killpg(state->child, signal);
  // A stopped process acts on the signal only once it goes on.
  killpg(state->child, SIGCONT);
}

void ChildProcess::askToEnd() { passOn(SIGTERM); }

void ChildProcess::endAll() { killpg(state->child, SIGKILL); }

bool ChildProcess::anyProcessLeft() const { return killpg(state->child, 0) == 0 || errno == EPERM; }

ProcessExit ChildProcess::exit() const {
  const int status = state->status;
  if (WIFSIGNALED(status))
    return {true, WTERMSIG(status)};
  return {false, WEXITSTATUS(status)};
}

} // namespace nuv::platform
