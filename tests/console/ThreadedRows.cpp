/*
 * Reads console rows back into thread and event numbers and checks that a whole run of them is
 * complete. The parser splits off a tag standing at its fixed column, then accepts the rest only
 * if it is exactly a message. The checker walks the parsed rows once, keeping for each thread the
 * event due next, and compares the totals afterwards.
 */
#include "ThreadedRows.h"

#include "Scenarios.h"

#include <cstdio>

namespace {

const std::u32string okTag = U"[  OK  ]";
const std::u32string failTag = U"[ FAIL ]";
constexpr std::size_t tagColumn = 56;

std::string narrow(const std::u32string& text) {
  std::string result;
  for (const char32_t c : text)
    result += c < 0x80 ? static_cast<char>(c) : '?';
  return result;
}

// The trailing %c catches text after the number, and rebuilding the string refuses what sscanf
// lets through, such as "thread 01 event 2".
bool isMessage(const std::string& text, int& thread, int& event) {
  char rest = 0;
  return std::sscanf(text.c_str(), "thread %d event %d%c", &thread, &event, &rest) == 2 &&
         text == "thread " + std::to_string(thread) + " event " + std::to_string(event);
}

} // namespace

std::optional<ThreadedRow> parseThreadedRow(const std::u32string& row) {
  ThreadedRow parsed;
  std::u32string message = row;
  // The size test comes first because compare throws when its start lies past the end of a short
  // row.
  const bool ok = row.size() == tagColumn + okTag.size() && row.compare(tagColumn, okTag.size(), okTag) == 0;
  const bool failed = row.size() == tagColumn + failTag.size() && row.compare(tagColumn, failTag.size(), failTag) == 0;
  if (ok || failed) {
    parsed.tag = true;
    parsed.failed = failed;
    message = row.substr(0, tagColumn);
    // For a row of blanks before the tag, npos + 1 is 0, so the whole message is erased.
    message.erase(message.find_last_not_of(U' ') + 1);
  }
  if (message.empty())
    return parsed.tag ? std::optional<ThreadedRow>(parsed) : std::nullopt;
  if (!isMessage(narrow(message), parsed.thread, parsed.event))
    return std::nullopt;
  parsed.messageLength = message.size();
  return parsed;
}

std::string checkThreadedRows(const std::vector<ThreadedRow>& rows, int threads, int eventsPerThread, long failures) {
  std::vector<int> next(static_cast<std::size_t>(threads), 0);
  long tags = 0;
  long failed = 0;
  for (const ThreadedRow& row : rows) {
    tags += row.tag ? 1 : 0;
    failed += row.failed ? 1 : 0;
    if (row.thread < 0)
      continue;
    if (row.thread >= threads || row.event != next[row.thread])
      return "thread " + std::to_string(row.thread) + " event " + std::to_string(row.event) + " where event " +
             std::to_string(row.thread < threads ? next[row.thread] : -1) + " was due";
    // Results carry no message, so the events due run 0, 1, 2, 4, 5, 6, 8. The final comparison
    // therefore needs eventsPerThread to be a multiple of four.
    next[row.thread] += row.event % 4 == 2 ? 2 : 1; // every fourth event is a result
  }
  for (int thread = 0; thread < threads; ++thread) {
    if (next[thread] != eventsPerThread)
      return "thread " + std::to_string(thread) + " stopped before event " + std::to_string(next[thread]);
  }
  const long expectedTags = static_cast<long>(threads) * eventsPerThread / 4;
  if (tags != expectedTags)
    return std::to_string(tags) + " tags, not " + std::to_string(expectedTags);
  if (failed != failures)
    return std::to_string(failed) + " failed results, not " + std::to_string(failures);
  return "";
}
