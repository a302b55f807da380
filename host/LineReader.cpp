/*
 * Cuts a byte stream into lines through one fixed buffer. next() hands out the bytes up to a "\n"
 * and calls refill() only once the buffer is used up, so a line may come in several pieces.
 */
#include "LineReader.h"

#include <cstring>
#include <utility>

namespace nuv_host {

namespace {
constexpr std::size_t bufferSize = 64 * 1024;
}

LineReader::LineReader(ByteSource input) : source(std::move(input)), buffer(bufferSize) {}

bool LineReader::refill() {
  if (ended || error != 0)
    return false;
  const ReadResult read = source(buffer.data(), buffer.size());
  error = read.error;
  ended = read.error == 0 && read.count == 0;
  start = 0;
  end = read.error == 0 ? read.count : 0;
  return end > 0;
}

// The pieces point into the buffer, which a refill overwrites, so `take` must copy what it keeps.
bool LineReader::next(const std::function<void(std::string_view piece)>& take) {
  bool lineStarted = false;
  for (;;) {
    if (start == end && !refill())
      return lineStarted && error == 0;
    lineStarted = true;
    const char* first = buffer.data() + start;
    const std::size_t available = end - start;
    const void* lineEnd = std::memchr(first, '\n', available);
    const std::size_t size = lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - first) : available;
    if (size > 0)
      take(std::string_view(first, size));
    // For "ab\ncd", size is 2 and start moves to 3, behind the "\n".
    start += lineEnd ? size + 1 : size;
    if (lineEnd)
      return true;
  }
}

} // namespace nuv_host
