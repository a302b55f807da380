#ifndef NUV_TESTS_THREADEDROWS_H
#define NUV_TESTS_THREADEDROWS_H

#include <optional>
#include <string>
#include <vector>

/// A row written by the "threads" scenario: a message "thread T event I" from column 0, an OK
/// tag at columns 56 to 63, or both.
struct ThreadedRow {
  int thread = -1; ///< -1 for a row holding only a tag.
  int event = -1;
  std::size_t messageLength = 0;
  bool tag = false;
};

/// The row, or nothing when it is not a whole message, a whole tag in its place, or both.
std::optional<ThreadedRow> parseThreadedRow(const std::u32string& row);

/// What is wrong with the rows as a whole, or "" when nothing is: every thread's messages are
/// there, once each and in order, and so is every tag.
std::string checkThreadedRows(const std::vector<ThreadedRow>& rows);

#endif
