#include "OutputSpool.h"

#include "SystemMessage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace nuv_host {

bool OutputSpool::makeFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/nuv_host-XXXXXX";
  file = mkostemp(name.data(), O_CLOEXEC);
  if (file == -1) {
    whyNotOpen = nuv::platform::systemMessage(errno) + " (in " + name.substr(0, name.rfind('/')) + ")";
    return false;
  }
  // Gone from the folder at once: nothing else finds it, and it goes when it is closed.
  ::unlink(name.c_str());
  return true;
}

long OutputSpool::seekTo(std::uint64_t at) {
  return ::lseek(file, static_cast<off_t>(at), SEEK_SET) == -1 ? errno : 0;
}

bool OutputSpool::isDiskFull(long error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

long OutputSpool::cutShortError() { return EIO; }

} // namespace nuv_host
