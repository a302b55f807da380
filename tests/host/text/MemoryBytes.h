#ifndef NUV_TESTS_MEMORYBYTES_H
#define NUV_TESTS_MEMORYBYTES_H

#include "LineReader.h"

#include <algorithm>
#include <string>

/// The bytes as a stream that gives at most `readSize` of them a read, as a pipe fed slowly
/// would, then ends, or fails with `error`.
inline nuv_host::ByteSource memoryBytes(std::string bytes, std::size_t readSize, long error = 0) {
  return [bytes = std::move(bytes), readSize, error, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
    if (at == bytes.size())
      return nuv_host::ReadResult{0, error};
    const std::size_t count = std::min({size, readSize, bytes.size() - at});
    std::copy_n(bytes.data() + at, count, buffer);
    at += count;
    return nuv_host::ReadResult{count, 0};
  };
}

#endif
