#include "Replay.h"

#include "EventLine.h"

#include <optional>

namespace nuv_host {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view bytes) {
  return bytes.substr(0, byteOrderMark.size()) == byteOrderMark ? bytes.substr(byteOrderMark.size()) : bytes;
}

/// The level of the message the piece parsed as, whose line the next piece may go on with.
std::optional<Level> messageLevel(const ParsedLine& parsed) {
  const auto* event = std::get_if<Event>(&parsed);
  const auto* message = event != nullptr ? std::get_if<MessageEvent>(event) : nullptr;
  return message != nullptr ? std::optional<Level>(message->level) : std::nullopt;
}

} // namespace

ReplaySummary replayLines(LineReader& lines, const std::string& sourceName,
                          const std::function<bool(const Event&)>& onEvent,
                          const std::function<void(const std::string&)>& onRejected) {
  ReplaySummary summary;
  std::size_t lineNumber = 0;
  std::size_t lineOffset = 0;          ///< The bytes of the line before the piece.
  std::optional<Level> messageGoingOn; ///< The level of a message whose line goes on.
  while (const std::optional<LinePiece> piece = lines.next()) {
    std::string_view bytes = piece->bytes;
    ParsedLine parsed = SkippedLine{};
    if (!piece->continued) {
      ++lineNumber;
      lineOffset = 0;
      if (lineNumber == 1)
        bytes = withoutByteOrderMark(bytes);
      parsed = parseEventLine(bytes);
    } else if (messageGoingOn) {
      parsed = parseMessagePiece(*messageGoingOn, bytes, lineOffset);
    }
    lineOffset += bytes.size();
    messageGoingOn = messageLevel(parsed);
    if (const auto* event = std::get_if<Event>(&parsed)) {
      if (!onEvent(*event)) {
        summary.stopped = true;
        return summary;
      }
    } else if (const auto* rejected = std::get_if<RejectedLine>(&parsed)) {
      ++summary.rejectedLines;
      onRejected(sourceName + ":" + std::to_string(lineNumber) + ": " + rejected->reason);
    }
  }
  summary.readError = lines.readError();
  return summary;
}

} // namespace nuv_host
