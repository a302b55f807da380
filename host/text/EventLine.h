#ifndef NUV_HOST_EVENTLINE_H
#define NUV_HOST_EVENTLINE_H

#include "Event.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace nuv_host {

// The grammar of one input line, as LineReader passes it on: bytes without the line end,
// which takes one "\r" before the "\n" with it, so files with CRLF line ends read the same.
//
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
//   - A line longer than LineReader's longest piece comes in pieces. The first is read as a
//     line; when it is a message, each later piece is a message of its own at the same level,
//     its bytes all text. A NUL in a later piece rejects it and the rest of the line; the
//     rest of a skipped or rejected line is skipped.

/// A line that holds no event: blank, or a comment.
struct SkippedLine {};

/// A line that does not fit the grammar.
struct RejectedLine {
  std::string reason; ///< One line of ASCII, e.g. `unknown event word "inf" (...)`.
};

using ParsedLine = std::variant<SkippedLine, Event, RejectedLine>;

/// Reads one line, or the first piece of a long one, as the grammar above says.
ParsedLine parseEventLine(std::string_view line);

/// Reads a later piece of a message's line, `offset` bytes into the line, as text at the
/// message's level.
ParsedLine parseMessagePiece(Level level, std::string_view piece, std::size_t offset);

} // namespace nuv_host

#endif
