/*
 * Folds every negative descriptor into noHandle, so isOpen has one value to test and a failed open
 * leaves errno to return.
 */
#include "File.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nuv::platform {

File::File(NativeHandle owned) : handle(owned < 0 ? noHandle : owned) {}

void File::close() {
  if (isOpen())
    ::close(release());
}

long File::openForReading(const std::string& path, File& file) {
  file = File(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  return file.isOpen() ? 0 : errno;
}

} // namespace nuv::platform
