#ifndef NUV_HOST_LINEREADER_H
#define NUV_HOST_LINEREADER_H

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace nuv_host {

/// What one read of a byte stream gave.
struct ReadResult {
  std::size_t count = 0; ///< Bytes read; 0 with no error at the end of the input.
  long error = 0;        ///< The system's error code of a read that failed, else 0.
};

/// Reads up to `size` bytes into `buffer`, waiting until at least one has come, as read(2).
using ByteSource = std::function<ReadResult(char* buffer, std::size_t size)>;

/// The longest piece of a line the host holds: a longer line is read, and logged, in pieces
/// of at most this many bytes, so that a line of any length costs a few MiB of memory.
inline constexpr std::size_t longestLinePiece = std::size_t{1} << 20;

/// A line, or a piece of a longer one, as LineReader passes it on.
struct LinePiece {
  std::string_view bytes; ///< Without the line end; valid until the next read.
  bool continued;         ///< The piece goes on with the line the piece before it began.
  bool endsLine;          ///< The line ends with the piece; otherwise the next piece goes on with it.
};

/// Reads a byte stream line by line, each line in pieces of at most `longestPiece` bytes.
/// Lines end at "\n"; one "\r" before it, or at the very end of the input, is dropped with
/// it, so files with CRLF line ends read the same, and every other byte ("\r" and NUL too) is
/// kept. A last line without "\n" still counts, an empty input has no lines, and a line that
/// fits is one piece, an empty line one empty piece. A longer line goes on in pieces as long
/// as they can be without ending inside a UTF-8 sequence that more bytes would finish, so
/// that each piece decodes as its part of the whole line does; no piece but the first of a
/// line is empty. A piece is passed on as soon as it has come, a line as soon as its "\n".
class LineReader {
public:
  explicit LineReader(ByteSource input, std::size_t longestPiece = longestLinePiece);

  /// The next piece; nullopt at the end of the input, or once a read has failed, whatever
  /// part of a line was passed on before it.
  std::optional<LinePiece> next();
  /// The error code of the read that failed, or 0 when the input simply ended.
  long readError() const { return error; }

private:
  /// Passes on the next `size` bytes, and drops the `lineEnd` bytes after them.
  LinePiece pass(std::size_t size, std::size_t lineEnd);
  /// Reads more behind what is held; false at the end of the input or on an error.
  bool readMore();

  ByteSource source;
  std::size_t longest;
  std::vector<char> buffer;
  std::size_t start = 0;    ///< The first byte not yet passed on.
  std::size_t searched = 0; ///< Behind the bytes looked through for "\n", from `start`.
  std::size_t end = 0;      ///< Behind the last byte read.
  bool inLine = false;      ///< A piece of the line passed on, the rest still to come.
  bool ended = false;
  long error = 0;
};

} // namespace nuv_host

#endif
