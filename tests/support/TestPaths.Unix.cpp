/*
 * Finds the running executable's folder through /proc/self/exe, trailing slash included.
 */
#include "TestPaths.h"

#include <climits>
#include <unistd.h>

namespace testing_support {

std::string executableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  const std::string executable(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  // After a failed readlink, npos + 1 wraps to 0 and the result is empty.
  return executable.substr(0, executable.rfind('/') + 1);
}

} // namespace testing_support
