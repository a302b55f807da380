// Linux: the command line and paths are bytes, taken as UTF-8; standard streams carry bytes
// as they are.
#include "HostPlatform.h"
#include "Host.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nuv_host {

namespace {

/// Waits until the descriptor is ready for `events`; a non-blocking one would fail at once.
void waitFor(int descriptor, short events) {
  pollfd ready{descriptor, events, 0};
  while (poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

} // namespace

long writeText(StandardStream stream, std::string_view text) {
  const int descriptor = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  while (!text.empty()) {
    const ssize_t written = ::write(descriptor, text.data(), text.size());
    if (written > 0)
      text.remove_prefix(static_cast<std::size_t>(written));
    else if (written < 0 && errno == EINTR)
      continue;
    else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      waitFor(descriptor, POLLOUT);
    else
      return written < 0 ? errno : EIO;
  }
  return 0;
}

std::string systemErrorText(long code) { return std::strerror(static_cast<int>(code)); }

bool errorsGoWhereOutputGoes() {
  struct stat output {}, error{};
  if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0)
    return false;
  const bool sameFile = output.st_dev == error.st_dev && output.st_ino == error.st_ino;
  // A terminal may be reached through more than one device file.
  const bool sameTerminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO) && output.st_rdev == error.st_rdev;
  return sameFile || sameTerminal;
}

std::optional<std::string> absolutePath(const std::string& path, std::string& reason) {
  if (!path.empty() && path.front() == '/')
    return path;
  std::vector<char> folder(256);
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) {
      reason = std::strerror(errno);
      return std::nullopt;
    }
    folder.resize(folder.size() * 2);
  }
  return std::string(folder.data()) + "/" + path;
}

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void closeDescriptor(int descriptor) { ::close(descriptor); }

int standardInputDescriptor() { return STDIN_FILENO; }

ByteSource descriptorBytes(int descriptor) {
  return [descriptor](char* buffer, std::size_t size) {
    for (;;) {
      const ssize_t count = ::read(descriptor, buffer, size);
      if (count >= 0)
        return ReadResult{static_cast<std::size_t>(count), 0};
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        waitFor(descriptor, POLLIN);
      else if (errno != EINTR)
        return ReadResult{0, errno};
    }
  };
}

std::optional<std::string> standardOutputProblem() {
  if (fcntl(STDOUT_FILENO, F_GETFL) == -1)
    return "standard output is closed";
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  if (isatty(STDOUT_FILENO) && poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0)
    return "standard output is a terminal whose reader has gone";
  return std::nullopt;
}

bool isGoneReader(long error) { return error == EPIPE; }

int goneReaderStatus() { return 128 + SIGPIPE; }

} // namespace nuv_host

int main(int argc, char** argv) {
  // A reader that goes away, or a file that reaches its size limit, fails the writes
  // instead of ending the host unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return nuv_host::runHost(std::vector<std::string>(argv + 1, argv + argc));
}
