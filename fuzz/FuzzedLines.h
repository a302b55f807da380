#ifndef NUV_FUZZ_FUZZEDLINES_H
#define NUV_FUZZ_FUZZEDLINES_H

// What the fuzz targets of the host's line reading share: the input as a slow stream, and
// the lines the reader must find in it.

#include "LineReader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzed_lines {

/// The input as a stream whose reads give 1 to 16 bytes each, as a slow pipe would.
inline nuv_host::ByteSource slowBytes(const std::string& input, std::uint8_t seed) {
  return [&input, seed, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
    const std::size_t count = std::min({size, input.size() - at, std::size_t{1} + (seed + at) % 16});
    std::copy_n(input.data() + at, count, buffer);
    at += count;
    return nuv_host::ReadResult{count, 0};
  };
}

/// The lines as the reader must see them: split at "\n", one "\r" before it or at the end
/// of the input dropped, a last line without "\n" counted.
inline std::vector<std::string> linesOf(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(input.substr(start, end - start));
  if (start < input.size())
    lines.push_back(input.substr(start));
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
  }
  return lines;
}

} // namespace fuzzed_lines

#endif
