#ifndef NUV_HOST_EVENTLINE_H
#define NUV_HOST_EVENTLINE_H

#include "Event.h"
#include "unicode/Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace nuv_host {

// The grammar of one input line (bytes, without its "\n"):
//
//   - One trailing "\r" is dropped first, so files with CRLF line ends read the same.
//   - A line that is empty, or holds only spaces and tabs, is skipped; so is a line whose
//     first byte is "#", whatever follows it.
//   - Otherwise the line starts with an event word, which ends at the first space or tab or
//     at the end of the line. Event words are lower case: error, warning, info, debug,
//     result. White space before the word is an error.
//   - A message word (error, warning, info, debug) takes the rest of the line after the one
//     space or tab that ends it, exactly as it stands, as its text: further spaces and tabs
//     are part of the text. No text ("info" or "info ") is an empty message.
//   - "result" takes exactly "ok" or "fail" after its space or tab, nothing more.
//   - Text is UTF-8; invalid sequences become U+FFFD. A NUL byte anywhere in a line that is
//     not skipped is an error: the log's text ends at the first NUL.

/// A line that holds no event: blank, or a comment.
struct SkippedLine {};

/// A line that does not fit the grammar.
struct RejectedLine {
  std::string reason; ///< One line of ASCII, e.g. `unknown event word "inf" (...)`.
};

using ParsedLine = std::variant<SkippedLine, Event, RejectedLine>;

/// Reads one whole line of input as the grammar above says.
ParsedLine parseEventLine(std::string_view line);

/// Lines longer than this many bytes are never held. A system that promises more memory than
/// it has would let an endless line grow until it ends some process; a line this long is far
/// past any message a console can show.
inline constexpr std::size_t longestHeldLine = std::size_t{256} << 20;

/// Reads one line a piece at a time, as parseEventLine reads it whole, holding no more of it
/// than its outcome needs: a message's text is decoded as it comes, so its bytes are never
/// held beside it; a comment, or a line past its first NUL, is only counted. A line longer
/// than `longestLine`, or one for which memory runs out, is rejected with its length.
class EventLineParser {
public:
  /// On the input's first line a UTF-8 byte order mark at the very start is skipped.
  explicit EventLineParser(bool firstLine, std::size_t lineLimit = longestHeldLine);

  /// Takes the next bytes of the line.
  void feed(std::string_view bytes);
  /// What the line holds, once every byte of it has been fed.
  ParsedLine finish();

private:
  enum class Stage {
    Word,    ///< Holding bytes until the first space or tab ends the event word.
    Held,    ///< Holding every byte: the line is no message with text.
    Text,    ///< Decoding a message's text.
    Comment, ///< Counting only: the line is skipped.
    Nul,     ///< Counting only: the line is rejected for its NUL.
    TooLong, ///< Counting only: the line is rejected for its length.
  };

  /// Takes bytes that come after any byte order mark.
  void take(std::string_view bytes);
  /// Takes bytes within the limit, or bytes that are only counted; running out of memory
  /// makes the line too long.
  void process(std::string_view bytes);
  bool holding() const;
  void takeWordBytes(std::string_view bytes);
  void takeHeldBytes(std::string_view bytes);
  void takeTextBytes(std::string_view bytes);
  /// Moves on to the Nul stage when the bytes, the last ones taken, hold a NUL.
  bool noteNul(std::string_view bytes);
  /// Leaves the text and the held bytes behind, giving their memory back.
  void stopHolding(Stage stage);
  /// Skips the part of a byte order mark that starts `bytes`, or passes on what matched of
  /// one once the bytes turn out to be none.
  std::string_view skipByteOrderMark(std::string_view bytes);

  Stage stage = Stage::Word;
  std::size_t longestLine;
  bool roomSetAside = false;
  bool markPending;
  std::size_t markMatched = 0;
  std::size_t length = 0;
  std::size_t firstNul = 0; ///< The NUL's place from 1, in the Nul stage.
  bool endsWithCarriageReturn = false;
  std::string held;
  Level level = Level::Info;
  WideText text;
  nuv::unicode::Utf8Decoder decoder;
};

} // namespace nuv_host

#endif
