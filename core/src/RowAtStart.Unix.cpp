#include "RowAtStart.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::detail {

namespace {

/// The byte at `offset`, read through the descriptor, or through one of its own when it is
/// open for writing only; -1 when it cannot be read.
int byteAt(int descriptor, off_t offset) {
  unsigned char byte = 0;
  if (::pread(descriptor, &byte, 1, offset) == 1)
    return byte;
  char path[32];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
  const int reader = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (reader < 0)
    return -1;
  const bool read = ::pread(reader, &byte, 1, offset) == 1;
  ::close(reader);
  return read ? byte : -1;
}

} // namespace

RowAtStart rowAtStartOf(int output) {
  struct stat status;
  if (::fstat(output, &status) != 0 || !S_ISREG(status.st_mode))
    return RowAtStart::Ended;
  // Appended text goes to the end of the file, other text where the file's offset stands.
  const int flags = ::fcntl(output, F_GETFL);
  const off_t next = flags != -1 && (flags & O_APPEND) != 0 ? status.st_size : ::lseek(output, 0, SEEK_CUR);
  if (next <= 0)
    return RowAtStart::Ended;
  const int last = byteAt(output, next - 1);
  return last == -1 || last == '\n' ? RowAtStart::Ended : RowAtStart::MayBeOpen;
}

} // namespace nuv::detail
