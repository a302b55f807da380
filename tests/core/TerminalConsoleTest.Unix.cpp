#include "FakeSystemCalls.Unix.h"
#include "TerminalConsole.Unix.h"
#include "TerminalBytes.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using nuv::ConsoleScreenBufferInfo;
using nuv::TPoint;
using nuv::detail::OutputFile;
using nuv::detail::TerminalConsole;

class TerminalConsoleTest : public FakeSystemCalls {
protected:
  void SetUp() override {
    FakeSystemCalls::SetUp();
    nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  void TearDown() override {
    close(nowhere);
    FakeSystemCalls::TearDown();
  }

  // The console is built on first use, so a test can set the fake's size beforehand. The colours
  // argument counts only in that first call.
  TerminalConsole& console(bool colours = true) {
    if (!terminal)
      terminal = std::make_unique<TerminalConsole>(OutputFile(nowhere), colours);
    return *terminal;
  }
  std::string bytes() {
    console().flush();
    return written;
  }
  /// Only what is written from here on counts.
  void forgetWritten() {
    // Flushed first, or text still held would turn up in `written` after the clear.
    console().flush();
    written.clear();
  }
  TPoint<long> cursor() {
    ConsoleScreenBufferInfo info;
    // Reading the state also asks for the window size, so a width changed since the last call
    // already shows in the result.
    EXPECT_TRUE(console().getScreenBufferInfo(info));
    return info.cursorPosition;
  }

  int nowhere = -1;
  std::unique_ptr<TerminalConsole> terminal;
};

struct ColourCase {
  unsigned long attribute;
  const char* sequence;
};

class TerminalColours : public TerminalConsoleTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TerminalColours, AttributeBecomesItsSgrSequence) {
  // Attribute 3 is in none of the cases, so setting the case's attribute is always a change and
  // must be written.
  console().setTextAttribute(0x3);
  forgetWritten();
  EXPECT_TRUE(console().setTextAttribute(GetParam().attribute));
  EXPECT_EQ(bytes(), GetParam().sequence);
}

INSTANTIATE_TEST_SUITE_P(Attributes, TerminalColours,
                         ::testing::Values(ColourCase{7, "\x1b[0m"}, ColourCase{12, "\x1b[0;91m"},
                                           ColourCase{14, "\x1b[0;93m"}, ColourCase{15, "\x1b[0;1m"},
                                           ColourCase{10, "\x1b[0;92m"}, ColourCase{0x04, "\x1b[0;31m"},
                                           ColourCase{0x01, "\x1b[0;34m"}, ColourCase{0x1E, "\x1b[0;93;44m"},
                                           ColourCase{0xC7, "\x1b[0;37;101m"}, ColourCase{0x00, "\x1b[0;30m"},
                                           ColourCase{0x1F, "\x1b[0;97;44m"}, ColourCase{0x8F, "\x1b[0;97;100m"}));

TEST_F(TerminalConsoleTest, WritesAColourOnlyWhenTheAttributeChanges) {
  // A new console counts as having attribute 7, so this call writes nothing.
  console().setTextAttribute(7);
  console().setTextAttribute(12);
  console().setTextAttribute(12);
  console().setTextAttribute(7);
  console().setTextAttribute(7);

  EXPECT_EQ(bytes(), "\x1b[0;91m\x1b[0m");
}

TEST_F(TerminalConsoleTest, WithoutColoursWritesNoSequenceButKeepsTheLayout) {
  console(false).setTextAttribute(12);
  console().write(L"\nab");
  ConsoleScreenBufferInfo info;
  console().getScreenBufferInfo(info);
  // Columns count from 0 here and from 1 in the sequence, hence 57. Moves are still made by
  // sequence when colours are off.
  EXPECT_TRUE(console().setCursorPosition({56, 1}));

  EXPECT_EQ(info.attribute, 12u);
  EXPECT_EQ(bytes(), "\r\nab\x1b[57G");
}

TEST_F(TerminalConsoleTest, LineBreakReturnsToTheFirstColumnAndControlsAreShown) {
  console().write(L"a\nb\x1b[2J\x9b");
  EXPECT_EQ(bytes(), "a\r\nb\xe2\x90\x9b[2JM-^[");
  // Row 1 holds "b", the escape picture, "[2J" and the four characters "M-^[": 1 + 1 + 3 + 4 = 9
  // cells.
  EXPECT_EQ(cursor().x, 9);
  EXPECT_EQ(cursor().y, 1);
}

TEST_F(TerminalConsoleTest, BidiControlsAreShownByTheirNumbersInTheirCells) {
  columns = 100;
  console().write(L"a\u202eb");
  EXPECT_EQ(bytes(), "a<U+202E>b");
  EXPECT_EQ(cursor().x, 10);

  // As many as are shown at once and one more, which go a run at a time: each takes its
  // room and its cells.
  for (const std::size_t count : {std::size_t{2048}, std::size_t{2049}}) {
    forgetWritten();
    console().write(L"\n" + std::wstring(count, L'\u2066'));
    std::string expected = "\r\n";
    for (std::size_t i = 0; i < count; ++i)
      expected += "<U+2066>";
    EXPECT_TRUE(bytes() == expected) << count << " controls";
    EXPECT_EQ(cursor().x, static_cast<long>(count * 8 % 100)) << count << " controls";
  }
}

TEST_F(TerminalConsoleTest, FirstRowBreakFillsARowBelowAndComesBackWithTheCountUnmoved) {
  columns = 10;
  console().writeFirstRowBreak();
  console().write(L"abc");

  // The row below is filled from the column the cursor stood at: from the first it is filled
  // and returned to, from further right it wraps. Either way the text starts an empty row,
  // the first the core counts.
  EXPECT_EQ(bytes(), terminalFirstRowBreak(10) + "abc");
  EXPECT_EQ(cursor().x, 3);
  EXPECT_EQ(cursor().y, 0);
}

TEST_F(TerminalConsoleTest, FirstRowBreakIsALineBreakWhereTheTerminalTellsNoWidth) {
  columns = 0;
  console().writeFirstRowBreak();

  EXPECT_EQ(bytes(), "\r\n");
  EXPECT_EQ(cursor().x, 0);
  // Without a width the row cannot be filled and returned to, so the break is a real one and
  // counts as a row.
  EXPECT_EQ(cursor().y, 1);
}

TEST_F(TerminalConsoleTest, WrapsAtTheTerminalsWidthAsTheTerminalDoes) {
  columns = 10;
  console().write(std::wstring(10, L'a'));
  EXPECT_EQ(cursor().x, 9) << "a full row keeps the cursor in its last cell";
  EXPECT_EQ(cursor().y, 0);

  console().write(L"\n");
  EXPECT_EQ(cursor().y, 1) << "the break after a full row is not a second one";

  // Ten letters fill row 1, the eleventh wraps, and two stand on row 2.
  console().write(std::wstring(12, L'b'));
  EXPECT_EQ(cursor().x, 2);
  EXPECT_EQ(cursor().y, 2);
}

TEST_F(TerminalConsoleTest, WideCharacterThatDoesNotFitGoesToTheNextRow) {
  columns = 10;
  // One cell is left on the row and the ideograph needs two, so it moves whole to row 1 and ends
  // at column 2.
  console().write(std::wstring(9, L'a') + L"\u4e00");
  EXPECT_EQ(cursor().x, 2);
  EXPECT_EQ(cursor().y, 1);
}

// A text too long to be shown in the buffer's room at once goes a run at a time, and comes out
// as its parts written one by one would: each line break as "\r\n", the cursor where they
// leave it, rows wrapping on the way.
TEST_F(TerminalConsoleTest, TextTooLongToShowAtOnceComesOutAsItsPartsWould) {
  columns = 7;
  const std::wstring part = L"ab\tc\n\u4e00\x1b\u00e9 ";
  constexpr int parts = 2000;
  TerminalConsole byParts(OutputFile(nowhere), true);
  for (int i = 0; i < parts; ++i)
    byParts.write(part);
  ASSERT_TRUE(byParts.flush());
  const std::string partByPart = written;
  ConsoleScreenBufferInfo leftByParts;
  byParts.getScreenBufferInfo(leftByParts);
  written.clear();

  std::wstring whole;
  for (int i = 0; i < parts; ++i)
    whole += part;
  console().write(whole);

  EXPECT_EQ(bytes(), partByPart);
  EXPECT_NE(partByPart.find("\r\n"), std::string::npos);
  EXPECT_EQ(cursor().x, leftByParts.cursorPosition.x);
  EXPECT_EQ(cursor().y, leftByParts.cursorPosition.y);
}

TEST_F(TerminalConsoleTest, FollowsAWidthThatChangesBetweenCalls) {
  console().write(std::wstring(70, L'a'));
  columns = 40;
  EXPECT_EQ(cursor().x, 39) << "kept inside the narrower row";
  // "b" goes into the last cell, column 39, and "c" wraps to the start of row 1.
  console().write(L"bc");
  EXPECT_EQ(cursor().x, 1);
  EXPECT_EQ(cursor().y, 1);
  columns = 120;
  // From column 1, 130 letters reach cell 131: 120 fill row 1 and 11 go to row 2.
  console().write(std::wstring(130, L'd'));
  EXPECT_EQ(cursor().x, 11);
  EXPECT_EQ(cursor().y, 2);
}

TEST_F(TerminalConsoleTest, WiderTerminalTurnsAWrapThatWasDueIntoRoomOnTheRow) {
  columns = 10;
  console().write(std::wstring(10, L'a'));
  columns = 20;
  // The wrap that was due at width 10 is dropped, and the cursor stands in the first new cell.
  EXPECT_EQ(cursor().x, 10);
  console().write(L"b");
  EXPECT_EQ(cursor().x, 11);
  EXPECT_EQ(cursor().y, 0);
}

TEST_F(TerminalConsoleTest, MovesWithinTheRowByColumnAndToOtherRowsRelatively) {
  console().write(L"\n\nabc");
  forgetWritten();

  EXPECT_TRUE(console().setCursorPosition({56, 2}));
  EXPECT_TRUE(console().setCursorPosition({4, 0}));
  EXPECT_TRUE(console().setCursorPosition({0, 2}));

  // A move on the same row needs only the column; a move to another row goes up or down first and
  // then sets the column.
  EXPECT_EQ(bytes(), "\x1b[57G\x1b[2A\x1b[5G\x1b[2B\x1b[1G");
  EXPECT_EQ(cursor().x, 0);
  EXPECT_EQ(cursor().y, 2);
}

TEST_F(TerminalConsoleTest, RefusesCellsTheTerminalCannotReachAndWritesNothing) {
  rows = 3;
  console().write(L"\n\n\n\n\nabc");
  forgetWritten();

  // With three rows and the cursor on row 5, only rows 3 to 5 are in reach. The targets are past
  // the last column, before the first, below the cursor's row, just above the window and before
  // row 0.
  for (const TPoint<long> target : std::initializer_list<TPoint<long>>{{80, 5}, {-1, 5}, {0, 6}, {0, 2}, {0, -1}})
    EXPECT_FALSE(console().setCursorPosition(target)) << target.x << ", " << target.y;
  EXPECT_TRUE(console().setCursorPosition({0, 3}));

  EXPECT_EQ(bytes(), "\x1b[2A\x1b[1G");
}

/// The calls the console log module makes for a message and its result.
void messageAndResult(TerminalConsole& console) {
  console.write(L"\n");
  console.setTextAttribute(15);
  console.write(L"a message");
  console.setTextAttribute(7);
  ConsoleScreenBufferInfo info;
  console.getScreenBufferInfo(info);
  // The second read is deliberate: the count of six queries outside an event includes both.
  console.getScreenBufferInfo(info);
  console.setCursorPosition({56, info.cursorPosition.y});
  console.setTextAttribute(10);
  console.write(L"[  OK  ]");
  console.setTextAttribute(7);
}

TEST_F(TerminalConsoleTest, WithinAnEventTheSizeIsAskedOnce) {
  console().beginEvent();
  messageAndResult(console());
  console().endEvent();
  EXPECT_EQ(windowSizeQueries, 1);
}

TEST_F(TerminalConsoleTest, SizeChangedBetweenEventsIsSeenByTheNext) {
  console().beginEvent();
  console().write(std::wstring(70, L'a'));
  console().endEvent();
  columns = 40;
  console().beginEvent();
  // The first query of this event finds 40 columns, and the write after it uses the same answer.
  EXPECT_EQ(cursor().x, 39);
  console().write(L"bc");
  EXPECT_EQ(cursor().y, 1);
  console().endEvent();
  EXPECT_EQ(windowSizeQueries, 2);
}

TEST_F(TerminalConsoleTest, OutsideAnEventEachCallAsksTheSize) {
  messageAndResult(console());
  EXPECT_EQ(windowSizeQueries, 6) << "three writes, two reads of the state and a move";
}

TEST_F(TerminalConsoleTest, AfterAFailedWriteTheNextAttributeIsWrittenEvenIfUnchanged) {
  console().setTextAttribute(12);
  console().write(L"broken");
  // The flush fails with the colour and the text still held, so the console can no longer tell
  // which attribute the terminal has.
  answer = [](const char*, size_t) { return refuse(EIO); };
  EXPECT_FALSE(console().flush());
  answer = nullptr;

  console().setTextAttribute(12);
  console().write(L"\n");
  console().setTextAttribute(7);
  console().setTextAttribute(7);

  // Attribute 12 is sent again, "broken" is not, and the repeated 7 is left out as usual, since
  // the attribute is known again by then.
  EXPECT_EQ(bytes(), "\x1b[0;91m\r\n\x1b[0m");
}

} // namespace
