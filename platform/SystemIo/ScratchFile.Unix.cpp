/*
 * Keeps scratch data in a file that loses its name once made and is reached only through its
 * descriptor. Each read and write carries its own offset through pread or pwrite, so calls share
 * no file position and may come in any order. Failures come back as errno values.
 */
#include "ScratchFile.h"

#include "SystemMessage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace nuv::platform {

ScratchFile::ScratchFile() {
  const char* folder = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkostemp overwrites the six X characters in place, so the
  // name must be a mutable string.
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/nuv_host-XXXXXX";
  file = File(mkostemp(name.data(), O_CLOEXEC));
  if (!file.isOpen()) {
    whyNotOpen = systemMessage(errno) + " (in " + name.substr(0, name.rfind('/')) + ")";
    return;
  }
  // Gone from the folder at once: nothing else finds it, and it goes when it is closed.
  ::unlink(name.c_str());
}

long ScratchFile::writeAt(std::uint64_t offset, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::pwrite(file.get(), bytes, size, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR)
      continue;
    // A write that returns 0 sets no errno, and retrying it could loop forever, so it becomes EIO.
    if (written <= 0)
      return written < 0 ? errno : EIO;
    bytes += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return 0;
}

long ScratchFile::readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  for (;;) {
    const ssize_t read = ::pread(file.get(), buffer, size, static_cast<off_t>(offset));
    if (read >= 0) {
      count = static_cast<std::size_t>(read);
      return 0;
    }
    if (errno != EINTR)
      return errno;
  }
}

bool ScratchFile::isFull(long error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

long ScratchFile::cutShortError() { return EIO; }

} // namespace nuv::platform
