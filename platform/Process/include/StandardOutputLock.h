#ifndef NUV_PLATFORM_STANDARDOUTPUTLOCK_H
#define NUV_PLATFORM_STANDARDOUTPUTLOCK_H

// A lock on what standard output reaches, which every program writing there can take:
// StandardOutputLock.Unix.cpp, StandardOutputLock.Windows.cpp.

#include <chrono>
#include <memory>

namespace nuv::platform {

class SignalWatch;

/// What a wait for the lock came to.
struct LockWait {
  bool taken = false;
  /// A signal to pass on that reached the program and ended the wait (SignalWatch.h), or 0.
  int signal = 0;
};

/// A lock that the processes writing to one output take in turn, whatever descriptor or handle
/// each reaches it by: on POSIX one for each file, pipe or terminal (its device and inode), on
/// Windows one for each file on a disk and each console. Nothing is locked before it is taken,
/// and the lock goes with the object.
///
/// An output that cannot be locked is taken at once, every time: a socket, a device that is no
/// terminal (such as /dev/null), a pipe on Windows, a file system without such locks, and an
/// output whose lock a process that this one runs under holds. A program that holds the lock
/// names its output to the commands it starts from then on, so that a command that writes
/// where its caller does (a file by its path) never waits for a caller that waits for it.
class StandardOutputLock {
public:
  /// Finds what standard output reaches; takes nothing.
  StandardOutputLock();
  ~StandardOutputLock();
  StandardOutputLock(const StandardOutputLock&) = delete;
  StandardOutputLock& operator=(const StandardOutputLock&) = delete;

  /// Takes the lock unless another process holds it; true once it is held.
  bool tryTake();
  /// Waits at most `longest` for the lock. A signal that the watch notes ends the wait at
  /// once; the watch must be in force meanwhile.
  LockWait waitToTake(std::chrono::milliseconds longest, SignalWatch& signals);

  struct State;

private:
  std::unique_ptr<State> state;
};

} // namespace nuv::platform

#endif
