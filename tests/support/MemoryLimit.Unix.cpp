#include "MemoryLimit.h"

#include <cerrno>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace testing_support {

bool limitMemoryToCurrentPlus(std::size_t more) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  if (!(statm >> pages))
    return false;
  rlimit addressSpace{};
  if (getrlimit(RLIMIT_AS, &addressSpace) != 0)
    return false;
  // The soft limit only, so that a later call may set another.
  addressSpace.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + more;
  return setrlimit(RLIMIT_AS, &addressSpace) == 0;
}

long outOfMemoryError() { return ENOMEM; }

} // namespace testing_support
