/*
 * Turns lines into events, feeding each line's pieces to a parser of its own as they are read, so
 * that no state passes from one line to the next.
 */
#include "Replay.h"

#include "EventLine.h"

namespace nuv_host {

ReplaySummary replayLines(LineReader& lines, const std::string& sourceName,
                          const std::function<bool(const Event&)>& onEvent,
                          const std::function<void(const std::string&)>& onRejected) {
  ReplaySummary summary;
  for (std::size_t lineNumber = 1;; ++lineNumber) {
    EventLineParser parser(lineNumber == 1);
    // False also for a line that a read error cut off: its pieces go with the parser, neither
    // reported nor rejected.
    if (!lines.next([&parser](std::string_view piece) { parser.feed(piece); }))
      break;
    const ParsedLine parsed = parser.finish();
    if (const auto* event = std::get_if<Event>(&parsed)) {
      // False from onEvent ends the replay before another line is read.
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
