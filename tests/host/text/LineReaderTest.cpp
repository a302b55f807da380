/*
 * Checks how LineReader splits a stream of bytes into lines, and lines over a given length into
 * pieces. The table tests feed it from memory through memoryBytes with several read sizes and
 * expect the same pieces each time, since where a read ends must not show in the result. Two
 * further tests cover when the reader asks for more input and what it does when a read fails.
 */
#include "LineReader.h"
#include "MemoryBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nuv_host::LineReader;

/// A piece as the reader passed it on: its bytes, and "+" before them when it goes on with
/// the line before. Each piece tells whether its line ends with it as the next one does.
std::vector<std::string> readAll(LineReader& reader) {
  std::vector<std::string> pieces;
  // Starts as true because the first piece of an input begins a line and so must not be marked as
  // continued.
  bool lineEnded = true;
  while (const std::optional<nuv_host::LinePiece> piece = reader.next()) {
    EXPECT_EQ(piece->continued, !lineEnded) << "piece " << pieces.size();
    lineEnded = piece->endsLine;
    pieces.push_back((piece->continued ? "+" : "") + std::string(piece->bytes));
  }
  // Holds for empty input too, where the loop never runs.
  EXPECT_TRUE(lineEnded) << "the last piece ends its line";
  return pieces;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  // Counted in bytes, not characters, and without the line end.
  std::size_t longestPiece;
  std::vector<std::string> expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class LineReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReading, GivesTheLinesInPiecesHoweverTheReadsFall) {
  // Reads of one byte part every CR from its LF and every multi-byte character; reads of three
  // fall out of step with the pieces of four used below; the last size gives all that the reader's
  // buffer takes.
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 30}) {
    LineReader reader(memoryBytes(GetParam().bytes, readSize), GetParam().longestPiece);
    EXPECT_EQ(readAll(reader), GetParam().expected) << "reads of " << readSize << " bytes";
    EXPECT_EQ(reader.readError(), 0);
  }
}

// The length limit used outside the tests, so that the ordinary lines below stay in one piece.
const std::size_t real = nuv_host::longestLinePiece;
const std::string mebibyte(real, 'x');

// A line feed ends a line but does not open another, so "\n\na\n\n" is four lines and not five.
// One carriage return is dropped before a line feed or the end of the input: "a\r\r\n" keeps its
// first one.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineReading,
    ::testing::Values(ReadCase{"EmptyInput", "", real, {}}, ReadCase{"OneLine", "info a\n", real, {"info a"}},
                      ReadCase{"LastLineWithoutLineFeed", "a\nb", real, {"a", "b"}},
                      ReadCase{"EmptyLinesCount", "\n\na\n\n", real, {"", "", "a", ""}},
                      ReadCase{"CarriageReturnOfTheLineEndDropped", "a\r\nb\r", real, {"a", "b"}},
                      ReadCase{"OnlyOneCarriageReturnDropped", "a\r\r\n\r\r", real, {"a\r", "\r"}},
                      ReadCase{"CarriageReturnOnly", "\r\n\r", real, {"", ""}},
                      ReadCase{"InnerCarriageReturnKept", "a\rb\n", real, {"a\rb"}},
                      ReadCase{"NulAndCtrlZKept", std::string("g\0h\x1Ai\n", 6), real, {std::string("g\0h\x1Ai", 5)}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A cut moves back when it would split a character: in "abc\xC3\xA9" the fourth byte only starts
// one, so the piece is "abc" and both bytes go to the next. Stray continuation bytes belong to no
// character and are cut at four. After a full piece the reader has to see what follows before it
// can tell whether the line goes on: "abcd\r\n" is one piece, but "abcd\r\r\n" gives "abcd" and
// then "\r".
INSTANTIATE_TEST_SUITE_P(
    LongLines, LineReading,
    ::testing::Values(
        ReadCase{"InPiecesOfTheLongest", "abcdefghij\nk\n", 4, {"abcd", "+efgh", "+ij", "k"}},
        ReadCase{"ExactlyTheLongestIsOnePiece", "abcd\nefgh", 4, {"abcd", "efgh"}},
        ReadCase{"OneByteMoreIsTwo", "abcde\nefghi", 4, {"abcd", "+e", "efgh", "+i"}},
        ReadCase{"CutBeforeAnUnfinishedCharacter", "abc\xC3\xA9\n", 4, {"abc", "+\xC3\xA9"}},
        ReadCase{"CutBeforeAnUnfinishedFourByteCharacter", "a\xF0\x9F\x98\x80" "b\n", 4,
                 {"a", "+\xF0\x9F\x98\x80", "+b"}},
        ReadCase{"FinishedCharacterEndsAPiece", "ab\xC3\xA9\xC3\xA9xyz\n", 4, {"ab\xC3\xA9", "+\xC3\xA9xy", "+z"}},
        ReadCase{"StrayContinuationBytesCutAnywhere", "abc\x80\x80" "d\n", 4, {"abc\x80", "+\x80" "d"}},
        ReadCase{"CutBeforeAStartThatLaterTurnsInvalid", "ab\xFF\xE2\x82" "cd\n", 4, {"ab\xFF", "+\xE2\x82" "cd"}},
        ReadCase{"CarriageReturnAndLineFeedAfterTheLongest", "abcd\r\nef\r\n", 4, {"abcd", "ef"}},
        ReadCase{"CarriageReturnAfterTheLongestAtTheEnd", "abcd\r", 4, {"abcd"}},
        ReadCase{"LineEndOneByteLater", "abcde\r\nabcde\r", 4, {"abcd", "+e", "abcd", "+e"}},
        ReadCase{"SecondCarriageReturnIsText", "abcd\r\r\n", 4, {"abcd", "+\r"}},
        ReadCase{"InnerCarriageReturnEndsAPiece", "abc\rdef\n", 4, {"abc\r", "+def"}},
        ReadCase{"OfThreeMebibytes", std::string(3 * real, 'x') + "\r\nend", real,
                 {mebibyte, "+" + mebibyte, "+" + mebibyte, "end"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(LineReader, PassesALineOnAsSoonAsItsLineEndHasCome) {
  int reads = 0;
  LineReader reader([&reads](char* buffer, std::size_t) {
    ++reads;
    // A second read could block on a pipe whose writer is waiting, and the finished line would be
    // held back until more input came.
    EXPECT_EQ(reads, 1) << "read on though a whole line had come";
    buffer[0] = 'a';
    buffer[1] = '\n';
    return nuv_host::ReadResult{2, 0};
  });
  const std::optional<nuv_host::LinePiece> piece = reader.next();
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->bytes, "a");
}

// With reads of one byte, "a" and its line feed arrive before the error. The "b" after them has no
// line end when the read fails, so it is not given out, unlike a last line cut off by a normal end
// of input. The final call checks that the reader stays at its end.
TEST(LineReader, StopsAtAReadErrorAndTellsIt) {
  LineReader reader(memoryBytes("a\nb", 1, EIO));
  const std::optional<nuv_host::LinePiece> first = reader.next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->bytes, "a");
  EXPECT_FALSE(reader.next()) << "a line cut short by the error counts as read";
  EXPECT_EQ(reader.readError(), EIO);
  EXPECT_FALSE(reader.next());
}

} // namespace
