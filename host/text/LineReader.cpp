#include "LineReader.h"

#include "unicode/Utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nuv_host {

namespace {

/// What one read asks for at least, so that short lines cost few reads.
constexpr std::size_t leastRead = 64 * 1024;

/// A line's end, "\n", may come with a "\r" before it.
constexpr std::size_t longestLineEnd = 2;

} // namespace

LineReader::LineReader(ByteSource input, std::size_t longestPiece)
    : source(std::move(input)), longest(longestPiece), buffer(longestPiece + longestLineEnd + leastRead) {}

std::optional<LinePiece> LineReader::next() {
  for (;;) {
    const char* const first = buffer.data() + start;
    const std::size_t held = end - start;
    // The line end, where it comes soon enough that the rest of the line may fit one piece.
    const std::size_t window = std::min(held, longest + longestLineEnd);
    if (searched < window) {
      const void* found = std::memchr(first + searched, '\n', window - searched);
      searched = found ? static_cast<std::size_t>(static_cast<const char*>(found) - first) : window;
      const std::size_t kept = found && searched > 0 && first[searched - 1] == '\r' ? searched - 1 : searched;
      if (found && kept <= longest)
        return pass(kept, searched - kept + 1);
    }
    // At the end of the input the last line ends without "\n".
    const std::size_t kept = ended && held > 0 && first[held - 1] == '\r' ? held - 1 : held;
    if (held >= longest + longestLineEnd || (ended && kept > longest)) {
      // Too long for one piece: cut before a character that more bytes would finish. The line
      // end lies beyond the next byte, so the piece never ends with the line's own "\r".
      const std::size_t unfinished = nuv::unicode::unfinishedUtf8Length(std::string_view(first, longest));
      return pass(unfinished < longest ? longest - unfinished : longest, 0);
    }
    if (ended)
      return held > 0 ? std::optional<LinePiece>(pass(kept, held - kept)) : std::nullopt;
    if (!readMore())
      return std::nullopt;
  }
}

LinePiece LineReader::pass(std::size_t size, std::size_t lineEnd) {
  const std::string_view bytes(buffer.data() + start, size);
  const bool continued = inLine;
  start += size + lineEnd;
  searched = searched > size + lineEnd ? searched - size - lineEnd : 0;
  inLine = lineEnd == 0 && !(ended && start == end);
  return LinePiece{bytes, continued, !inLine};
}

bool LineReader::readMore() {
  if (error != 0)
    return false;
  if (start > 0) {
    std::memmove(buffer.data(), buffer.data() + start, end - start);
    end -= start;
    start = 0;
  }
  const ReadResult read = source(buffer.data() + end, buffer.size() - end);
  if (read.error != 0) {
    error = read.error;
    return false;
  }
  ended = read.count == 0;
  end += read.count;
  return true;
}

} // namespace nuv_host
