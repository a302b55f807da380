// POSIX: standard streams carry bytes as they are.
#include "StandardStreams.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::platform {

NativeHandle standardInput() { return STDIN_FILENO; }

long writeText(StandardStream stream, std::string_view text) {
  const int descriptor = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
  return writeAll(descriptor, text.data(), text.size());
}

bool errorsGoWhereOutputGoes() {
  struct stat output {}, error{};
  if (fstat(STDOUT_FILENO, &output) != 0 || fstat(STDERR_FILENO, &error) != 0)
    return false;
  // Device and inode together identify a file, so both 2>&1 and two separate opens of one path
  // match.
  const bool sameFile = output.st_dev == error.st_dev && output.st_ino == error.st_ino;
  // A terminal may be reached through more than one device file.
  const bool sameTerminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO) && output.st_rdev == error.st_rdev;
  return sameFile || sameTerminal;
}

std::optional<std::string> standardOutputProblem() {
  // Asking for the flags changes nothing, and fails when the descriptor is not open.
  if (fcntl(STDOUT_FILENO, F_GETFL) == -1)
    return "standard output is closed";
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  // The timeout of 0 makes poll look without waiting. Only a terminal is tested: a pipe whose
  // reader has gone passes here and shows at the first write.
  if (isatty(STDOUT_FILENO) && poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0)
    return "standard output is a terminal whose reader has gone";
  return std::nullopt;
}

bool isGoneReader(long error) { return error == EPIPE; }

// The status a shell reports for a process that SIGPIPE ended: with SIGPIPE 13, 128 + 13 = 141.
int goneReaderStatus() { return 128 + SIGPIPE; }

} // namespace nuv::platform
