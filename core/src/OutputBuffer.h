#ifndef NUV_CORE_OUTPUTBUFFER_H
#define NUV_CORE_OUTPUTBUFFER_H

#include "OutputFile.h"
#include "unicode/PrintableAscii.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace nuv::detail {

/// Bytes on their way to an output file: written out in one write when flushed, or whenever
/// the buffer is full. Should there be no memory for the buffer, a few bytes at a time.
class OutputBuffer {
public:
  static constexpr std::size_t capacity = 32 * 1024;

  explicit OutputBuffer(OutputFile destination) : file(destination), heap(new (std::nothrow) char[capacity]) {}

  void append(const char* data, std::size_t size) {
    while (size > 0) {
      if (used == room())
        writeOut();
      const std::size_t part = std::min(size, room() - used);
      std::memcpy(bytes() + used, data, part);
      used += part;
      data += part;
      size -= part;
    }
  }

  void appendUtf8(char32_t c) {
    if (room() - used < unicode::longestUtf8Sequence)
      writeOut();
    used += unicode::encodeUtf8(c, bytes() + used);
  }

  /// Appends the printable ASCII that begins the `size` units of text; returns how many
  /// units that is.
  std::size_t appendPrintableAscii(const wchar_t* text, std::size_t size) {
    std::size_t taken = 0;
    for (;;) {
      if (used == room())
        writeOut();
      const std::size_t part = std::min(size - taken, room() - used);
      const std::size_t copied = unicode::copyPrintableAscii(text + taken, part, bytes() + used);
      used += copied;
      taken += copied;
      if (copied < part || taken == size)
        return taken;
    }
  }

  /// Writes what is held; false when any write since the last flush failed.
  bool flush() {
    writeOut();
    const bool ok = !failed;
    failed = false;
    return ok;
  }

private:
  char* bytes() { return heap ? heap.get() : few; }
  std::size_t room() const { return heap ? capacity : sizeof few; }

  void writeOut() {
    if (used > 0 && !file.writeAll(bytes(), used))
      failed = true;
    used = 0;
  }

  OutputFile file;
  std::unique_ptr<char[]> heap;
  char few[16];
  std::size_t used = 0;
  bool failed = false;
};

} // namespace nuv::detail

#endif
