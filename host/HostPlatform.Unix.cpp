// Linux: the command line and paths are bytes, taken as UTF-8; standard streams carry bytes
// as they are.
#include "HostPlatform.h"
#include "Host.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace nuv_host {

void writeText(StandardStream stream, std::string_view text) {
  std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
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

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* standardInputBytes() { return stdin; }

std::optional<std::string> standardOutputProblem() {
  if (fcntl(STDOUT_FILENO, F_GETFL) == -1)
    return "standard output is closed";
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  if (poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0)
    return "standard output is a pipe or terminal whose reader has gone";
  return std::nullopt;
}

} // namespace nuv_host

int main(int argc, char** argv) {
  // A reader that goes away fails the writes instead of ending the host unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  return nuv_host::runHost(std::vector<std::string>(argv + 1, argv + argc));
}
