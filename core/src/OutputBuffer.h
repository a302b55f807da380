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

  explicit OutputBuffer(OutputFile destination)
      : file(destination), heap(new (std::nothrow) char[capacity]), start(heap ? heap.get() : few),
        roomSize(heap ? capacity : sizeof few) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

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

  /// Appends the first `size` bytes of a block, copied whole: its bytes past `size` are
  /// overwritten by what comes next.
  template <std::size_t BlockSize> void appendBlock(const char (&block)[BlockSize], std::size_t size) {
    static_assert(BlockSize <= sizeof few, "a block fits the smallest buffer");
    if (room() - used < BlockSize)
      writeOut();
    std::memcpy(bytes() + used, block, BlockSize);
    used += size;
  }

  /// Where `size` bytes can be written at once, after writing out what is held should there
  /// not be room for them behind it; null when the buffer is smaller than that. commit ends
  /// the writing there.
  char* reserve(std::size_t size) {
    if (room() - used < size)
      writeOut();
    return room() >= size ? bytes() + used : nullptr;
  }

  /// Appends what was written from the place reserve gave up to `end`.
  void commit(const char* end) { used = static_cast<std::size_t>(end - bytes()); }

  void appendByte(char byte) {
    if (used == room())
      writeOut();
    bytes()[used++] = byte;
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

  /// Appends the printable ASCII that begins the NUL-terminated text; returns how many units
  /// that is.
  std::size_t appendPrintableAsciiOfTerminated(const wchar_t* text) {
    std::size_t taken = 0;
    for (;;) {
      if (room() - used < 16)
        writeOut();
      const std::size_t copied = unicode::copyPrintableAsciiOfTerminated(text + taken, bytes() + used, room() - used);
      used += copied;
      taken += copied;
      // Short of the buffer's end, the copy stopped at a unit that is no printable ASCII.
      if (used < room())
        return taken;
    }
  }

  /// Writes what is held; false when any write since the last flush failed.
  bool flush() {
    if (used > 0)
      writeOut();
    const bool ok = !failed;
    failed = false;
    return ok;
  }

private:
  char* bytes() { return start; }
  std::size_t room() const { return roomSize; }

  /// Out of line, so that the appends that find room, nearly all, keep a caller's frame small.
  [[gnu::noinline]] void writeOut() {
    if (used > 0 && !file.writeAll(bytes(), used))
      failed = true;
    used = 0;
  }

  OutputFile file;
  std::unique_ptr<char[]> heap;
  char few[16];
  /// The room in use: the heap's, or should there be none, the few bytes in place.
  char* const start;
  const std::size_t roomSize;
  std::size_t used = 0;
  bool failed = false;
};

} // namespace nuv::detail

#endif
