#include "Replay.h"

#include "EventLine.h"
#include "LineReader.h"

#include <string_view>

namespace nuv_host {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

void skipByteOrderMark(std::string& firstLine) {
  if (std::string_view(firstLine).substr(0, byteOrderMark.size()) == byteOrderMark)
    firstLine.erase(0, byteOrderMark.size());
}

} // namespace

ReplaySummary replayLines(std::FILE* input, const std::string& sourceName,
                          const std::function<void(const Event&)>& onEvent,
                          const std::function<void(const std::string&)>& onRejected) {
  ReplaySummary summary;
  LineReader reader(input);
  std::string line;
  for (std::size_t lineNumber = 1; reader.next(line); ++lineNumber) {
    if (lineNumber == 1)
      skipByteOrderMark(line);
    const ParsedLine parsed = parseEventLine(line);
    if (const auto* event = std::get_if<Event>(&parsed)) {
      onEvent(*event);
    } else if (const auto* rejected = std::get_if<RejectedLine>(&parsed)) {
      ++summary.rejectedLines;
      onRejected(sourceName + ":" + std::to_string(lineNumber) + ": " + rejected->reason);
    }
  }
  summary.readError = reader.readError();
  return summary;
}

} // namespace nuv_host
