#ifndef NUV_CORE_OUTPUTFILE_H
#define NUV_CORE_OUTPUTFILE_H

#include "FileIo.h"
#include "WriteErrors.h"

#include <cstddef>

namespace nuv::detail {

using platform::NativeHandle;

/// A file, pipe or terminal the console writes its bytes to.
class OutputFile {
public:
  explicit OutputFile(NativeHandle handle) : native(handle), writesCanSignal(platform::writesCanSignal(handle)) {}

  /// Writes every byte in order (platform::writeAll). False when the file refuses them, the
  /// system's error noted (WriteErrors.h). A pipe whose reader has gone fails the write; on
  /// POSIX it raises no SIGPIPE.
  bool writeAll(const char* bytes, std::size_t size) {
    const long error = writesCanSignal ? platform::writeAllWithoutSignal(native, bytes, size)
                                       : platform::writeAll(native, bytes, size);
    if (error == 0)
      return true;
    noteWriteError(error);
    return false;
  }

  NativeHandle handle() const { return native; }

private:
  NativeHandle native;
  bool writesCanSignal;
};

} // namespace nuv::detail

#endif
