#ifndef NUV_HOST_REPLAY_H
#define NUV_HOST_REPLAY_H

#include "Event.h"
#include "LineReader.h"

#include <cstddef>
#include <functional>
#include <string>

namespace nuv_host {

/// How a replay of lines went.
struct ReplaySummary {
  std::size_t rejectedLines = 0;
  /// The error code of a read that failed and ended the replay early, or 0.
  long readError = 0;
  /// onEvent asked to stop before the input ended.
  bool stopped = false;
};

/// Reads the lines to their end, one event a line as EventLine.h describes (a long message's
/// line gives one a piece); a UTF-8 byte order mark at the very start is skipped. Each event
/// goes to `onEvent` as soon as its piece is read; when it returns false the replay ends
/// there. Each rejection goes to `onRejected` as "SOURCE:LINE: reason", and the replay goes
/// on with the next line.
ReplaySummary replayLines(LineReader& lines, const std::string& sourceName,
                          const std::function<bool(const Event&)>& onEvent,
                          const std::function<void(const std::string&)>& onRejected);

} // namespace nuv_host

#endif
