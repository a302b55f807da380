#ifndef NUV_HOST_STEPTIME_H
#define NUV_HOST_STEPTIME_H

// Times of a step as the host reads and shows them: the time limit given on the command
// line, the time a step took on its row, and the running indicator's cells.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace nuv_host {

using std::chrono::milliseconds;

/// A time limit as the command line gives it.
struct TimeLimit {
  milliseconds length{0};
  /// For reports, the number as given and its unit in words: "90 s", "5 min", "1.5 h".
  std::string shown;

  bool operator==(const TimeLimit& other) const { return length == other.length && shown == other.shown; }
};

/// Reads a duration: a number of seconds, or a number followed by "s", "m" or "h", the
/// number whole or with a fraction ("90", "90s", "1.5m", "1h"). nullopt for anything else.
/// A duration of 0 is no limit, as `timeout` takes it: a TimeLimit of length 0.
std::optional<TimeLimit> parseTimeLimit(std::string_view text);

/// The time a step took as its row shows it, from one second on: "(1.3 s)" (tenths under ten
/// seconds), "(14 s)", "(2 min 05 s)", "(1 h 02 min)", each cut down, never rounded up. Empty
/// under one second.
std::string stepTimeText(milliseconds taken);

/// The running indicator: the eight cells the tag will take, showing a turning mark in the
/// first second, then the time so far: "[  -   ]", "[  3s  ]", "[ 14s  ]", "[ 1m05 ]",
/// "[ 1h02 ]".
std::string runningTagText(milliseconds sofar);

} // namespace nuv_host

#endif
