#ifndef NUV_CORE_OUTPUTBUFFER_H
#define NUV_CORE_OUTPUTBUFFER_H

#include "OutputFile.h"
#include "Text.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace nuv::detail {

/// Bytes on their way to an output file: handed on in one write when flushed, or whenever
/// the buffer is full.
class OutputBuffer {
public:
  static constexpr std::size_t capacity = 32 * 1024;

  explicit OutputBuffer(OutputFile file) : file(file), bytes(std::make_unique<char[]>(capacity)) {}

  void append(const char* data, std::size_t size) {
    while (size > 0) {
      if (used == capacity)
        writeOut();
      const std::size_t part = std::min(size, capacity - used);
      std::memcpy(bytes.get() + used, data, part);
      used += part;
      data += part;
      size -= part;
    }
  }

  void appendUtf8(char32_t c) {
    if (capacity - used < 4)
      writeOut();
    used += encodeUtf8(c, bytes.get() + used);
  }

  /// Writes what is held; false when any write since the last flush failed.
  bool flush() {
    writeOut();
    const bool ok = !failed;
    failed = false;
    return ok;
  }

private:
  void writeOut() {
    if (used > 0 && !file.writeAll(bytes.get(), used))
      failed = true;
    used = 0;
  }

  OutputFile file;
  std::unique_ptr<char[]> bytes;
  std::size_t used = 0;
  bool failed = false;
};

} // namespace nuv::detail

#endif
