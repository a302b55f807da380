// POSIX: an open file description lock on a description of standard output's own.
#include "StandardOutputLock.h"

#include "File.h"
#include "HeldOutputs.h"
#include "SignalWatch.Unix.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::platform {

namespace {

/// How often a wait tries the lock again: no system call waits for a lock and for the
/// watched signals at once.
constexpr std::chrono::milliseconds retryInterval{20};

/// A file, a pipe or a terminal, which programs share rows on; a socket or another device
/// (/dev/null) is none.
bool sharesRows(const struct stat& status) {
  return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || (S_ISCHR(status.st_mode) && ::isatty(STDOUT_FILENO));
}

/// Standard output opened anew, a description of this process's own. The steps of a script
/// share the one they inherit, which a lock on it could not keep apart; a lock of the
/// process's own (F_SETLK) would, but goes whenever the process closes any descriptor of the
/// file, as the core does when it reads a file's last byte back. Open for writing, as a lock
/// for writing needs, without waiting for a pipe's reader, and above the standard streams,
/// should one of them be closed.
File ownDescription() {
  File opened(::open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!opened.isOpen() || opened.get() > STDERR_FILENO)
    return opened;
  return File(::fcntl(opened.get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

} // namespace

struct StandardOutputLock::State {
  /// The description locked; none when the output cannot be locked.
  File description;
  std::string identity;
  bool taken = false;
};

StandardOutputLock::StandardOutputLock() : state(std::make_unique<State>()) {
  struct stat status {};
  if (::fstat(STDOUT_FILENO, &status) != 0 || !sharesRows(status))
    return;
  state->identity = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  if (!heldOutputs::names(std::getenv(heldOutputs::variable), state->identity))
    state->description = ownDescription();
}

StandardOutputLock::~StandardOutputLock() = default;

bool StandardOutputLock::tryTake() {
  State& s = *state;
  if (s.taken)
    return true;
  struct flock wholeFile {};
  wholeFile.l_type = F_WRLCK;
  wholeFile.l_whence = SEEK_SET;
  if (s.description.isOpen() && ::fcntl(s.description.get(), F_OFD_SETLK, &wholeFile) != 0) {
    if (errno == EAGAIN || errno == EACCES)
      return false;
    // A file system without such locks: no lock.
    s.description.close();
  }
  s.taken = true;
  if (s.description.isOpen())
    ::setenv(heldOutputs::variable, heldOutputs::naming(std::getenv(heldOutputs::variable), s.identity).c_str(), 1);
  return true;
}

LockWait StandardOutputLock::waitToTake(std::chrono::milliseconds longest, SignalWatch& signals) {
  const auto until = std::chrono::steady_clock::now() + longest;
  while (!tryTake()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return {};
    const timespec pause{0, static_cast<long>(std::min(left, retryInterval).count()) * 1000000L};
    ::ppoll(nullptr, 0, &pause, &signals.state().maskWhileWaiting());
    if (const int signal = signals.state().takePassedOn())
      return {false, signal};
  }
  return {true, 0};
}

} // namespace nuv::platform
