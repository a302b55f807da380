#include "OutputFile.h"

#include "SystemCalls.Unix.h"
#include "WriteErrors.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::detail {

namespace {

bool isPipeOrSocket(int descriptor) {
  struct stat status;
  return ::fstat(descriptor, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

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

/// 0 once the descriptor takes bytes again, else the error that keeps it from doing so.
int waitUntilWritable(int descriptor) {
  pollfd writable{descriptor, POLLOUT, 0};
  for (;;) {
    if (os::poll(&writable, 1, -1) >= 0)
      return (writable.revents & (POLLERR | POLLNVAL)) == 0 ? 0 : EIO;
    if (errno != EINTR)
      return errno;
  }
}

/// 0 when every byte was written, else the error that stopped the writing. `written` is what
/// a first write of them returned, with errno as it left it, when there was one.
int writeEveryByte(int descriptor, const char* bytes, std::size_t size, SigpipeBlock* sigpipe,
                   std::optional<ssize_t> firstWrite = std::nullopt) {
  while (size > 0) {
    const ssize_t written = firstWrite ? *firstWrite : os::write(descriptor, bytes, size);
    firstWrite.reset();
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (const int error = waitUntilWritable(descriptor))
        return error;
    } else {
      if (written < 0 && errno == EPIPE && sigpipe)
        sigpipe->noteBrokenPipe();
      // A write that takes nothing and reports no error would only be asked again in vain.
      return written < 0 ? errno : EIO;
    }
  }
  return 0;
}

/// writeEveryByte with SIGPIPE kept back; apart, so that other writes keep its signal sets
/// off their stack.
[[gnu::noinline]] int writeEveryByteToPipe(int descriptor, const char* bytes, std::size_t size) {
  SigpipeBlock sigpipe;
  return writeEveryByte(descriptor, bytes, size, &sigpipe);
}

} // namespace

OutputFile::OutputFile(NativeHandle descriptor) : native(descriptor), readerMayLeave(isPipeOrSocket(descriptor)) {}

namespace {
bool succeeded(int error) {
  if (error != 0)
    noteWriteError(error);
  return error == 0;
}
} // namespace

bool OutputFile::writeRest(const char* bytes, std::size_t size, long written) {
  return succeeded(writeEveryByte(native, bytes, size, nullptr, static_cast<ssize_t>(written)));
}

bool OutputFile::writeAllToPipe(const char* bytes, std::size_t size) {
  return succeeded(writeEveryByteToPipe(native, bytes, size));
}

} // namespace nuv::detail
