/*
 * Checks the whole way from bytes to events: memoryBytes feeds a LineReader, replayLines parses
 * its pieces, and two callbacks collect events and rejections in one list, which shows their
 * order. The cases cover what needs more than a single line to see, namely the byte order mark at
 * the start of the input, line numbers, and lines longer than one piece.
 */
#include "EventText.h"
#include "MemoryBytes.h"
#include "Replay.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

/// What the replay gave, in order: each event in words (EventText.h), each rejection after
/// "rejected ".
std::vector<std::string> replayed(const std::string& input, std::size_t longestPiece, std::size_t& rejectedLines) {
  // Reads of three bytes are shorter than the lines and pieces below, so these are put together
  // from several reads.
  nuv_host::LineReader lines(memoryBytes(input, 3), longestPiece);
  std::vector<std::string> given;
  const nuv_host::ReplaySummary summary = nuv_host::replayLines(
      lines, "in",
      [&given](const nuv_host::Event& event) {
        given.push_back(event_text::describe(event));
        // Returned for every event, which is why the summary must not report a stop below.
        return true;
      },
      [&given](const std::string& rejection) { given.push_back("rejected " + rejection); });
  EXPECT_EQ(summary.readError, 0);
  EXPECT_FALSE(summary.stopped);
  rejectedLines = summary.rejectedLines;
  return given;
}

struct ReplayCase {
  const char* name;
  std::string input;
  std::size_t longestPiece;
  std::vector<std::string> expected;
  // Counts lines and not pieces, so a long line rejected at its first piece adds one.
  std::size_t rejectedLines;
};

void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

class Replaying : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replaying, GivesEachEventAndRejectionInOrder) {
  std::size_t rejectedLines = 0;
  EXPECT_EQ(replayed(GetParam().input, GetParam().longestPiece, rejectedLines), GetParam().expected);
  EXPECT_EQ(rejectedLines, GetParam().rejectedLines);
}

const std::string mark = "\xEF\xBB\xBF";
const std::string unknownWordHelp = " (expected error, warning, info, debug or result)";
const std::size_t real = nuv_host::longestLinePiece;

INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, Replaying,
    ::testing::Values(
        ReplayCase{"SkippedOnTheFirstLine", mark + "info x\nresult ok\n", real, {"info \"x\"", "result ok"}, 0},
        ReplayCase{"TextOnLaterLines", "info a\n" + mark + "info x\n", real,
                   {"info \"a\"", "rejected in:2: unknown event word \"\\xef\\xbb\\xbfinfo\"" + unknownWordHelp}, 1},
        ReplayCase{"AloneLeavesAnEmptyLine", mark + "\n# note\n", real, {}, 0},
        ReplayCase{"BeforeAComment", mark + "# note\n", real, {}, 0},
        ReplayCase{"NotCountedInTheNulsPlace", mark + std::string("info a\0", 7), real,
                   {"rejected in:1: NUL character at byte 7"}, 1}),
    [](const auto& instance) { return std::string(instance.param.name); });

// With pieces of ten bytes, "warning abcdefghij" splits into "warning ab" and "cdefghij", and the
// second piece takes its level from the first. "result okokokokok" is judged by its first piece
// alone, hence "oko" in the reason, and the rest is passed over. The NUL in the last case opens
// the second piece, at byte 10 + 1 = 11; the text before it has already been given as an event,
// and only the rest of the line is lost.
INSTANTIATE_TEST_SUITE_P(
    LongLines, Replaying,
    ::testing::Values(
        ReplayCase{"MessageInPiecesAtItsLevel", "warning abcdefghij\nresult ok\n", 10,
                   {"warning \"ab\"", "warning \"cdefghij\"", "result ok"}, 0},
        ReplayCase{"LineNumbersCountLinesNotPieces", "info abcdefghijklmnop\nfoo\n", 10,
                   {"info \"abcde\"", "info \"fghijklmno\"", "info \"p\"",
                    "rejected in:2: unknown event word \"foo\"" + unknownWordHelp},
                   1},
        ReplayCase{"RejectedOnceByItsFirstPiece", "result okokokokok\ninfo z\n", 10,
                   {"rejected in:1: invalid result word \"oko\" (expected ok or fail)", "info \"z\""}, 1},
        ReplayCase{"CommentSkippedWhole", "# info " + std::string(30, 'c') + "\ninfo z\n", 10, {"info \"z\""}, 0},
        ReplayCase{"NulInALaterPieceRejectsTheRest", std::string("info abcde\0fghijklmnop\ninfo z\n", 30), 10,
                   {"info \"abcde\"", "rejected in:1: NUL character at byte 11", "info \"z\""}, 1}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
