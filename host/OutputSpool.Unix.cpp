#include "OutputSpool.h"

#include "HostPlatform.h"
#include "SystemMessage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace nuv_host {

OutputSpool::OutputSpool() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/nuv_host-XXXXXX";
  file = mkostemp(name.data(), O_CLOEXEC);
  if (file == -1) {
    whyNotOpen = nuv::platform::systemMessage(errno) + " (in " + name.substr(0, name.rfind('/')) + ")";
    return;
  }
  // Gone from the folder at once: nothing else finds it, and it goes when it is closed.
  ::unlink(name.c_str());
  open = true;
}

OutputSpool::~OutputSpool() {
  if (open)
    ::close(file);
}

ByteSource OutputSpool::readBack() {
  if (::lseek(file, 0, SEEK_SET) == -1) {
    const long seekError = errno;
    return [seekError](char*, std::size_t) { return ReadResult{0, seekError}; };
  }
  return bytesOf(file);
}

} // namespace nuv_host
