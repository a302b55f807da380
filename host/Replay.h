#ifndef NUV_HOST_REPLAY_H
#define NUV_HOST_REPLAY_H

#include "Event.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace nuv_host {

/// How a replay of lines went.
struct ReplaySummary {
  std::size_t rejectedLines = 0;
  /// The errno of a read that failed and ended the replay early, or 0.
  int readError = 0;
};

/// Reads `input` to its end, one event a line as EventLine.h describes; a UTF-8 byte order
/// mark at the very start is skipped. Each event goes to `onEvent` as soon as its line is
/// read. Each rejected line goes to `onRejected` as "SOURCE:LINE: reason", and the replay
/// goes on with the next line.
ReplaySummary replayLines(std::FILE* input, const std::string& sourceName,
                          const std::function<void(const Event&)>& onEvent,
                          const std::function<void(const std::string&)>& onRejected);

} // namespace nuv_host

#endif
