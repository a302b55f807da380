#include "CapturedOutput.h"
#include "StreamConsole.h"
#include "TerminalBytes.h"

#include <gtest/gtest.h>

namespace {

using nuv::ConsoleScreenBufferInfo;
using nuv::detail::StreamConsole;

class StreamConsoleTest : public ::testing::Test {
protected:
  std::string bytes() {
    // Text may still be held by the console, so it is flushed before the capture is read.
    console.flush();
    return output.bytes();
  }
  ConsoleScreenBufferInfo state() {
    ConsoleScreenBufferInfo info;
    EXPECT_TRUE(console.getScreenBufferInfo(info));
    return info;
  }

  // Must stay declared before the console, which is built from its file and has to be destroyed
  // first.
  CapturedOutput output;
  StreamConsole console{output.file()};
};

TEST_F(StreamConsoleTest, WritesPlainUtf8AndCountsTheColumn) {
  console.write(L"\n");
  EXPECT_TRUE(console.setTextAttribute(14));
  console.write(L"caf\u00e9");
  EXPECT_TRUE(console.setTextAttribute(7));

  EXPECT_EQ(bytes(), "\ncaf\xc3\xa9");
  const ConsoleScreenBufferInfo info = state();
  EXPECT_EQ(info.cursorPosition.x, 4);
  EXPECT_EQ(info.cursorPosition.y, 1);
  EXPECT_EQ(info.attribute, 7u);
  // A stream has no width to report, so the size stays 0 and rows do not wrap.
  EXPECT_EQ(info.size.x, 0);
}

TEST_F(StreamConsoleTest, MovesRightWithinTheRowWithSpaces) {
  console.write(L"abc");
  EXPECT_TRUE(console.setCursorPosition({6, 0}));
  // The cursor already stands at column 6, so this second move adds nothing to the three spaces of
  // the first.
  EXPECT_TRUE(console.setCursorPosition({6, 0}));
  console.write(L"X");

  EXPECT_EQ(bytes(), "abc   X");
  EXPECT_EQ(state().cursorPosition.x, 7);
}

TEST_F(StreamConsoleTest, RefusesMovesItCannotMakeAndWritesNothing) {
  console.write(L"\nabc");
  // The cursor is at column 3 of row 1: the targets lie to its left, on the row above, on the row
  // below and before the first column.
  for (const nuv::TPoint<long> target : std::initializer_list<nuv::TPoint<long>>{{2, 1}, {5, 0}, {5, 2}, {-1, 1}})
    EXPECT_FALSE(console.setCursorPosition(target)) << target.x << ", " << target.y;

  EXPECT_EQ(bytes(), "\nabc");
}

TEST_F(StreamConsoleTest, CountsCellsSoWideTextKeepsTagsInLine) {
  // Two ideographs of two cells each, an "e", an accent of no width and the one-cell picture for
  // escape make 2 + 2 + 1 + 0 + 1 = 6.
  console.write(L"\u4e00\u4e01e\u0301\x1b");
  EXPECT_EQ(state().cursorPosition.x, 6);
  EXPECT_TRUE(console.setCursorPosition({8, 0}));
  console.write(L"|");

  // The literal is split before the "e" because a hex escape would otherwise swallow it as one
  // more digit.
  EXPECT_EQ(bytes(), "\xe4\xb8\x80\xe4\xb8\x81"
                     "e\xcc\x81\xe2\x90\x9b  |");
}

TEST_F(StreamConsoleTest, TabsAdvanceToTheNextStop) {
  // The tab moves from column 2 to the stop at column 8, and "c" takes that cell.
  console.write(L"ab\tc");
  EXPECT_EQ(state().cursorPosition.x, 9);
}

TEST_F(StreamConsoleTest, ControlsAndInvalidUnitsComeOutAsText) {
  // Spelled as numbers because a universal character name may not denote a surrogate.
  const wchar_t loneSurrogate[] = {L'a', static_cast<wchar_t>(0xDC00), L'b', 0};
  console.write(L"\x1b[2J\x1b]0;t\x07");
  console.write(loneSurrogate);

  EXPECT_EQ(bytes(), "\xe2\x90\x9b[2J\xe2\x90\x9b]0;t\xe2\x90\x87"
                     "a\xef\xbf\xbd"
                     "b");
}

TEST_F(StreamConsoleTest, MessageAndItsTagLineUpAtColumn56) {
  console.write(L"\n");
  console.setTextAttribute(15);
  console.write(L"Starting");
  console.setTextAttribute(7);
  ConsoleScreenBufferInfo info = state();
  info.cursorPosition.x = 56;
  EXPECT_TRUE(console.setCursorPosition(info.cursorPosition));
  console.setTextAttribute(10);
  console.write(L"[  OK  ]");
  console.setTextAttribute(7);

  // "Starting" ends at column 8, so 48 spaces reach column 56.
  EXPECT_EQ(bytes(), "\nStarting" + std::string(48, ' ') + "[  OK  ]");
}

// FORCE_COLOR: what a pager such as "less -R" shows in colour, and no cursor sequence.
TEST(StreamConsoleWithColours, WritesColourSequencesWhereTheAttributeChangesAndMovesWithSpaces) {
  CapturedOutput output;
  StreamConsole console{output.file(), true};
  console.write(L"\n");
  console.setTextAttribute(15);
  console.write(L"Starting");
  console.setTextAttribute(7);
  ConsoleScreenBufferInfo info;
  console.getScreenBufferInfo(info);
  EXPECT_EQ(info.cursorPosition.x, 8) << "sequences take no column";
  info.cursorPosition.x = 56;
  EXPECT_TRUE(console.setCursorPosition(info.cursorPosition));
  console.setTextAttribute(10);
  console.write(L"[  OK  ]");
  console.setTextAttribute(7);
  console.write(L"\n");
  console.setTextAttribute(7);
  console.write(L"debug");
  console.setTextAttribute(0x1E);
  console.write(L"!");
  console.flush();

  EXPECT_EQ(output.bytes(), "\n" + infoColour + "Starting\x1b[0m" + std::string(48, ' ') +
                                "\x1b[0;92m[  OK  ]\x1b[0m\ndebug\x1b[0;93;44m!");
}

struct FirstBreakCase {
  nuv::detail::RowAtStart rowAtStart;
  std::string bytes;
  // The row the cursor is counted on after the first break, before the text's own line break adds
  // one.
  long row;
};

class StreamConsoleFirstRowBreak : public ::testing::TestWithParam<FirstBreakCase> {};

TEST_P(StreamConsoleFirstRowBreak, IsLeftOutOnlyWhereTheRowIsEnded) {
  CapturedOutput output;
  StreamConsole console{output.file(), false, GetParam().rowAtStart};
  console.writeFirstRowBreak();
  console.write(L"a\n");
  console.flush();

  EXPECT_EQ(output.bytes(), GetParam().bytes + "a\n");
  ConsoleScreenBufferInfo info;
  console.getScreenBufferInfo(info);
  EXPECT_EQ(info.cursorPosition.x, 0);
  EXPECT_EQ(info.cursorPosition.y, GetParam().row + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, StreamConsoleFirstRowBreak,
                         ::testing::Values(FirstBreakCase{nuv::detail::RowAtStart::Ended, "", 0},
                                           FirstBreakCase{nuv::detail::RowAtStart::MayBeOpen, "\n", 1}));

// A text too long to be shown in the buffer's room at once goes a run at a time, and comes out
// as its parts written one by one would: each line break as "\n", the cursor where they leave it.
TEST_F(StreamConsoleTest, TextTooLongToShowAtOnceComesOutAsItsPartsWould) {
  const std::wstring part = L"ab\tc\n\u4e00\x1b\u00e9 ";
  constexpr int parts = 2000;
  CapturedOutput partsOutput;
  StreamConsole byParts(partsOutput.file());
  for (int i = 0; i < parts; ++i)
    byParts.write(part);
  ASSERT_TRUE(byParts.flush());
  ConsoleScreenBufferInfo leftByParts;
  byParts.getScreenBufferInfo(leftByParts);

  std::wstring whole;
  for (int i = 0; i < parts; ++i)
    whole += part;
  console.write(whole);

  EXPECT_EQ(bytes(), partsOutput.bytes());
  EXPECT_EQ(partsOutput.bytes().find('\r'), std::string::npos);
  EXPECT_EQ(state().cursorPosition.x, leftByParts.cursorPosition.x);
  EXPECT_EQ(state().cursorPosition.y, leftByParts.cursorPosition.y);
}

TEST_F(StreamConsoleTest, LargeTextComesOutWhole) {
  // 1,572,864 characters of two UTF-8 bytes each, 3 MiB in all.
  const std::wstring text(3 * 1024 * 1024 / 2, L'\u00e9');
  console.write(text);

  const std::string written = bytes();
  ASSERT_EQ(written.size(), text.size() * 2);
  EXPECT_EQ(written.find_first_not_of("\xc3\xa9"), std::string::npos);
}

} // namespace
