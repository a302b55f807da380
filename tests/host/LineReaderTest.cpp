/*
 * Checks how a stream of bytes is cut into lines that are handed on piece by piece. Bytes held in
 * memory stand in for a file, with a chosen read size and, where wanted, an error at the end. The
 * same input is read with several read sizes, because where a read ends must not change the lines.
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
using Lines = std::vector<std::string>;

// Collects lines until next returns false, which it does at the end of the input and at an error
// alike; callers tell the two apart by readError.
Lines readAll(LineReader& reader) {
  Lines lines;
  std::string line;
  // One line may arrive in several pieces, so they are appended and the buffer is emptied only
  // once next has returned.
  while (reader.next([&line](std::string_view piece) { line.append(piece); })) {
    lines.push_back(line);
    line.clear();
  }
  return lines;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  Lines expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class LineReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReading, SplitsAtLineFeedsOnlyAndKeepsEveryOtherByteHoweverTheReadsFall) {
  // One byte at a time puts a read boundary everywhere, three bytes shift it through the lines,
  // and the last size is larger than the whole of any case.
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 30}) {
    LineReader reader(memoryBytes(GetParam().bytes, readSize));
    EXPECT_EQ(readAll(reader), GetParam().expected) << "reads of " << readSize << " bytes";
    EXPECT_EQ(reader.readError(), 0);
  }
}

// The case with a NUL gives its length explicitly, 6 bytes in and 5 out, since a plain literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    ::testing::Values(ReadCase{"EmptyInput", "", {}}, ReadCase{"OneLine", "info a\n", {"info a"}},
                      ReadCase{"LastLineWithoutLineFeed", "a\nb", {"a", "b"}},
                      ReadCase{"EmptyLinesCount", "\n\na\n\n", {"", "", "a", ""}},
                      ReadCase{"CarriageReturnsKept", "a\r\nb\r", {"a\r", "b\r"}},
                      ReadCase{"NulAndCtrlZKept", std::string("g\0h\x1Ai\n", 6), {std::string("g\0h\x1Ai", 5)}},
                      ReadCase{"LongLine", std::string(3 << 20, 'x') + "\nend", {std::string(3 << 20, 'x'), "end"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(LineReader, HandsALongLineOnInPiecesWithoutHoldingIt) {
  LineReader reader(memoryBytes(std::string(1 << 20, 'x') + "\n", std::size_t{1} << 30));
  std::size_t pieces = 0;
  std::size_t bytes = 0;
  ASSERT_TRUE(reader.next([&](std::string_view piece) {
    ++pieces;
    bytes += piece.size();
  }));
  EXPECT_EQ(bytes, std::size_t{1} << 20);
  // A single piece of 1048576 bytes would have the right total too, so the count of pieces is what
  // shows the line was passed on as it came.
  EXPECT_GT(pieces, 1u) << "the whole line went on at once, so the reader held all of it";
}

TEST(LineReader, StopsAtAReadErrorAndTellsIt) {
  // One byte per read, then EIO: "a" is ended by its line feed, while "b" has been read but its
  // line never ends.
  LineReader reader(memoryBytes("a\nb", 1, EIO));
  std::string line;
  ASSERT_TRUE(reader.next([&line](std::string_view piece) { line.append(piece); }));
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(reader.next([](std::string_view) {})) << "a line cut short by the error counts as read";
  EXPECT_EQ(reader.readError(), EIO);
  // The error is final: a further call must return false again.
  EXPECT_FALSE(reader.next([](std::string_view) {}));
}

} // namespace
