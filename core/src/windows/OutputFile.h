#ifndef NUV_CORE_WINDOWS_OUTPUTFILE_H
#define NUV_CORE_WINDOWS_OUTPUTFILE_H

#include <cstddef>

namespace nuv::detail {

/// A file or pipe handle the console writes its bytes to.
class OutputFile {
public:
  explicit OutputFile(void* handle) : handle(handle) {}

  /// Writes every byte in order, whatever the system takes at a time; false when the file
  /// refuses them.
  bool writeAll(const char* bytes, std::size_t size);

private:
  void* handle;
};

} // namespace nuv::detail

#endif
