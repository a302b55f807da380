#include "FileIo.h"

#include "SystemCalls.Unix.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sys/stat.h>

namespace nuv::platform {

namespace {

/// Keeps SIGPIPE from this thread while it lives, and takes back the one a broken pipe raised,
/// so the write fails with EPIPE and the process's handling of the signal is left alone.
class SigpipeBlock {
public:
  SigpipeBlock() {
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
  }
  ~SigpipeBlock() {
    if (brokePipe && !alreadyPending) {
      const timespec noWait{0, 0};
      while (sigtimedwait(&pipeSignal, nullptr, &noWait) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  void noteBrokenPipe() { brokePipe = true; }

private:
  sigset_t pipeSignal;
  sigset_t previousMask;
  bool alreadyPending = false;
  bool brokePipe = false;
};

/// Waits until the descriptor is ready for `events`, or has an error to tell: the events that
/// came, or -1 with errno set.
int waitFor(int descriptor, short events) {
  pollfd ready{descriptor, events, 0};
  for (;;) {
    if (os::poll(&ready, 1, -1) >= 0)
      return ready.revents;
    if (errno != EINTR)
      return -1;
  }
}

/// 0 once the descriptor takes bytes again, else the error that keeps it from doing so.
int waitUntilWritable(int descriptor) {
  const int happened = waitFor(descriptor, POLLOUT);
  return happened < 0 ? errno : (happened & (POLLERR | POLLNVAL)) != 0 ? EIO : 0;
}

} // namespace

long writeRest(int descriptor, const char* bytes, std::size_t size, ssize_t written) {
  for (;;) {
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
      if (size == 0)
        return 0;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (const int error = waitUntilWritable(descriptor))
        return error;
    } else if (written == 0 || errno != EINTR) {
      // A write that takes nothing and reports no error would only be asked again in vain.
      return written < 0 ? errno : EIO;
    }
    written = os::write(descriptor, bytes, size);
  }
}

bool writesCanSignal(int descriptor) {
  struct stat status;
  return ::fstat(descriptor, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

long writeAllWithoutSignal(int descriptor, const char* bytes, std::size_t size) {
  if (size == 0)
    return 0;
  SigpipeBlock sigpipe;
  const long error = writeRest(descriptor, bytes, size, os::write(descriptor, bytes, size));
  if (error == EPIPE)
    sigpipe.noteBrokenPipe();
  return error;
}

long readSome(int descriptor, char* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  for (;;) {
    const ssize_t read = ::read(descriptor, buffer, size);
    if (read >= 0) {
      count = static_cast<std::size_t>(read);
      return 0;
    }
    // A non-blocking descriptor with nothing yet is waited for; the read that follows tells
    // of any error.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (waitFor(descriptor, POLLIN) < 0)
        return errno;
    } else if (errno != EINTR) {
      return errno;
    }
  }
}

} // namespace nuv::platform
