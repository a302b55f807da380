/*
 * Finds the running program's path through /proc.
 */
#include "ProgramLocation.h"

#include <unistd.h>
#include <vector>

namespace nuv::platform {

std::string executablePath() {
  std::vector<char> path(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0)
      return "";
    // readlink does not report a cut: 256 bytes in a buffer of 256 may be incomplete, so 512 is
    // tried.
    if (static_cast<std::size_t>(length) < path.size())
      return std::string(path.data(), static_cast<std::size_t>(length));
    path.resize(path.size() * 2);
  }
}

} // namespace nuv::platform
