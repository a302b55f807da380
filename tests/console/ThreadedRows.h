#ifndef NUV_TESTS_THREADEDROWS_H
#define NUV_TESTS_THREADEDROWS_H

#include "Scenarios.h"

#include <optional>
#include <string>
#include <vector>

/// A row written by the "threads" and "threads-with-tones" scenarios: a message "thread T
/// event I" from column 0, a tag at columns 56 to 63, or both.
struct ThreadedRow {
  int thread = -1; ///< -1 for a row holding only a tag.
  int event = -1;
  std::size_t messageLength = 0;
  bool tag = false;
  bool failed = false; ///< The tag is "[ FAIL ]".
};

/// The row, or nothing when it is not a whole message, a whole tag in its place, or both.
std::optional<ThreadedRow> parseThreadedRow(const std::u32string& row);

/// What is wrong with the rows as a whole, or "" when nothing is: every thread's messages are
/// there, once each and in order, and so is every tag, `failures` of them "[ FAIL ]". Each of
/// `threads` threads logged `eventsPerThread` events, every fourth a result.
std::string checkThreadedRows(const std::vector<ThreadedRow>& rows, int threads = scenarios::threadCount,
                              int eventsPerThread = scenarios::eventsPerThread, long failures = 0);

#endif
