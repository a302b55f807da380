#ifndef NUV_PLATFORM_SIGNALWATCH_UNIX_H
#define NUV_PLATFORM_SIGNALWATCH_UNIX_H

// What a child's wait needs of the signal watch on POSIX: the mask that lets the watched
// signals in while it waits, and the notes their handlers took.

#include "SignalWatch.h"

#include <array>
#include <csignal>

namespace nuv::platform {

struct SignalWatch::State {
  State();
  ~State();

  /// The mask to wait with: the one the program had, the watched signals let in.
  const sigset_t& maskWhileWaiting() const { return waitingMask; }
  /// The signal to pass on that came since the last call, or 0. One that ends a process
  /// outweighs an interrupt.
  int takePassedOn();
  /// Whether the program was continued (SIGCONT) since the last call.
  bool takeContinued();

  /// The signals passed on to the command, and those that tell of its changes and of the
  /// program's being continued.
  static constexpr std::array<int, 4> passed{SIGTERM, SIGHUP, SIGQUIT, SIGINT};
  static constexpr std::array<int, 2> followed{SIGCHLD, SIGCONT};

private:
  /// Catches the signal, if it is one of those watched.
  void watch(int signal);

  /// The signals caught: those passed on but any the program was started ignoring, and those
  /// followed.
  sigset_t watched;
  sigset_t maskBefore;
  sigset_t waitingMask;
  std::array<struct sigaction, passed.size() + followed.size()> previous{};
  std::array<int, passed.size() + followed.size()> installed{};
  std::size_t installedCount = 0;
};

} // namespace nuv::platform

#endif
