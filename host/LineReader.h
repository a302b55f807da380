#ifndef NUV_HOST_LINEREADER_H
#define NUV_HOST_LINEREADER_H

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace nuv_host {

/// What one read of a byte stream gave.
struct ReadResult {
  std::size_t count = 0; ///< Bytes read; 0 with no error at the end of the input.
  int error = 0;         ///< The system's error code of a read that failed, else 0.
};

/// Reads up to `size` bytes into `buffer`, waiting until at least one has come, as read(2).
using ByteSource = std::function<ReadResult(char* buffer, std::size_t size)>;

/// Reads a byte stream line by line, however long its lines are. Lines end at "\n", which is
/// dropped; every other byte ("\r" and NUL too) is kept. A last line without "\n" still
/// counts, an empty input has no lines. A line is passed on as soon as its "\n" has come.
class LineReader {
public:
  explicit LineReader(ByteSource input);

  /// Reads the next line, handing its bytes to `take` a piece at a time, in order; an empty
  /// line passes on nothing. False at the end of the input, or on a read error, whatever part
  /// of a line was passed on before it.
  bool next(const std::function<void(std::string_view piece)>& take);
  /// The error code of the read that failed, or 0 when the input simply ended.
  int readError() const { return error; }

private:
  /// Reads more into the buffer; false at the end of the input or on an error.
  bool refill();

  ByteSource source;
  std::vector<char> buffer;
  std::size_t start = 0; ///< The first byte not yet passed on.
  std::size_t end = 0;   ///< Behind the last byte read.
  bool ended = false;
  int error = 0;
};

} // namespace nuv_host

#endif
