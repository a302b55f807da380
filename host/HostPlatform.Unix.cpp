// Linux: the command line and paths are bytes, taken as UTF-8; standard streams carry bytes
// as they are.
#include "HostPlatform.h"
#include "Host.h"
#include "SystemMessage.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace nuv_host {

long writeText(StandardStream stream, std::string_view text) {
  const int descriptor = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  return nuv::platform::writeAll(descriptor, text.data(), text.size());
}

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
      reason = nuv::platform::systemMessage(errno);
      return std::nullopt;
    }
    folder.resize(folder.size() * 2);
  }
  return std::string(folder.data()) + "/" + path;
}

long openForReading(const std::string& path, NativeHandle& file) {
  file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return file < 0 ? errno : 0;
}

void closeFile(NativeHandle file) { ::close(file); }

NativeHandle standardInput() { return STDIN_FILENO; }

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
  // Ignored, as a parent may leave it, the system would take the command's status away
  // before the host could wait for it.
  std::signal(SIGCHLD, SIG_DFL);
  return nuv_host::runHost(std::vector<std::string>(argv + 1, argv + argc));
}
