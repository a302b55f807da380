#ifndef NUV_TESTS_MEMORYSPOOL_H
#define NUV_TESTS_MEMORYSPOOL_H

// KeptOutput over a file in memory with a capacity, for its tests and its fuzz target.

#include "KeptOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace memory_spool {

/// The error of a write past the file's capacity.
inline constexpr long fullError = 28;

/// KeptOutput's file as a string, whose writes past `capacity` fail as a full disk's do.
class MemorySpool {
public:
  /// Asked before each write; returns an error for the write to fail with, or 0.
  using WriteCheck = std::function<long(std::uint64_t offset, const char* bytes, std::size_t size)>;

  MemorySpool(std::uint64_t kept, std::size_t capacity, std::uint64_t smallestEnd = 1, WriteCheck check = {})
      : keptOutput(kept, smallestEnd), room(capacity), beforeWrite(std::move(check)) {}

  /// Takes the output in pieces of `chunk` bytes.
  void take(const std::string& output, std::size_t chunk) {
    for (std::size_t at = 0; at < output.size(); at += chunk)
      takePiece(output.data() + at, std::min(chunk, output.size() - at));
  }

  void takePiece(const char* bytes, std::size_t size) {
    keptOutput.take(
        bytes, size,
        [this](std::uint64_t offset, const char* placed, std::size_t placedSize) -> long {
          ++tried;
          if (const long error = beforeWrite ? beforeWrite(offset, placed, placedSize) : 0)
            return error;
          if (offset + placedSize > room)
            return fullError;
          file.resize(std::max<std::size_t>(file.size(), offset + placedSize));
          file.replace(offset, placedSize, placed, placedSize);
          return 0;
        },
        [](long error) { return error == fullError; });
  }

  /// What is shown: the start, "[N lines, M bytes left out]" when anything was, the end.
  std::string shown() const {
    nuv_host::RingLines ring;
    for (const nuv_host::FileRange& range : keptOutput.wrappedRing())
      ring.scan(file.data() + range.offset, static_cast<std::size_t>(range.size));
    const nuv_host::ShownOutput parts = keptOutput.shown(ring);
    std::string text = read(parts.start);
    if (parts.leftOut.bytes > 0)
      text += leftOutText(parts.leftOut.lines, parts.leftOut.bytes);
    return text + read(parts.end);
  }

  /// The writes asked for so far, those that failed too.
  std::size_t writesTried() const { return tried; }

  static std::string leftOutText(std::uint64_t lines, std::uint64_t bytes) {
    return "[" + std::to_string(lines) + " lines, " + std::to_string(bytes) + " bytes left out]";
  }

private:
  std::string read(const std::vector<nuv_host::FileRange>& ranges) const {
    std::string text;
    for (const nuv_host::FileRange& range : ranges)
      text += file.substr(range.offset, range.size);
    return text;
  }

  nuv_host::KeptOutput keptOutput;
  const std::size_t room;
  WriteCheck beforeWrite;
  std::string file;
  std::size_t tried = 0;
};

} // namespace memory_spool

#endif
