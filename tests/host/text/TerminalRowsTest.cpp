// A command's output lines as the rows a terminal would have shown.
#include "TerminalRows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using nuv_host::TerminalRows;

/// Text of a line, the line's end behind it where `endsLine`.
struct Piece {
  std::wstring text;
  // True by default so that most cases can give whole lines; false leaves the line open for the
  // next piece.
  bool endsLine = true;
};

// The rows are collected through the callback, whose true tells the terminal to go on. finish is
// not called here, so the last piece of each case has to end its line.
std::vector<std::wstring> rowsOf(const std::vector<Piece>& pieces, std::size_t width) {
  std::vector<std::wstring> rows;
  TerminalRows terminal(
      [&rows](std::wstring row) {
        rows.push_back(std::move(row));
        return true;
      },
      width);
  for (const Piece& piece : pieces)
    EXPECT_TRUE(terminal.add(piece.text, piece.endsLine));
  return rows;
}

struct RowCase {
  const char* name;
  std::vector<Piece> pieces;
  std::vector<std::wstring> rows;
  // Cases that do not test wrapping leave this at the real width, which their short lines do not
  // reach.
  std::size_t width = nuv_host::widestRow;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class TerminalRowsShown : public ::testing::TestWithParam<RowCase> {};

TEST_P(TerminalRowsShown, AsATerminalWouldHaveShownThem) {
  EXPECT_EQ(rowsOf(GetParam().pieces, GetParam().width), GetParam().rows);
}

// Runs each single-line case again, cut in two at every place in turn, and expects the same rows.
// This covers sequences, marks and cursor moves split between pieces without a case for each.
TEST_P(TerminalRowsShown, TheSameWhereverTheLineIsCut) {
  const std::vector<Piece>& pieces = GetParam().pieces;
  // Cases with several pieces already say where they are cut, and joining them could change what
  // they test, so they pass here unchecked.
  if (pieces.size() != 1)
    return;
  const std::wstring& line = pieces.front().text;
  // A line of one unit or none has no place to cut, and the loop does not run.
  for (std::size_t cut = 1; cut < line.size(); ++cut) {
    // Text is cut between characters only.
    if (sizeof(wchar_t) == 2 && line[cut - 1] >= 0xD800 && line[cut - 1] <= 0xDBFF)
      continue;
    // Only the second part ends the line; the first must leave it open or the text would come out
    // as two rows.
    EXPECT_EQ(rowsOf({{line.substr(0, cut), false}, {line.substr(cut)}}, GetParam().width), GetParam().rows)
        << "cut after unit " << cut;
  }
}

/// What gcc writes for a warning with -fdiagnostics-color=always: each colour followed by an
/// erase to the line's end.
const std::wstring gccWarning = L"\x1B[01m\x1B[Kwarn.c:1:22:\x1B[m\x1B[K \x1B[01;35m\x1B[Kwarning: \x1B[m\x1B[K"
                                L"unused variable \u2018\x1B[01m\x1B[Kunused\x1B[m\x1B[K\u2019";

// Only finished colour sequences, those ending in m with plain parameters, are taken out. Other
// sequences, unfinished ones and those with an intermediate byte or 300 digits of parameters stay
// in the row as text, so nothing but colour is lost silently. In "\x1B\x1B[0m" the first escape
// stays, and the second still starts a colour.
INSTANTIATE_TEST_SUITE_P(
    Colours, TerminalRowsShown,
    ::testing::Values(RowCase{"None", {{L"plain text"}}, {L"plain text"}},
                      RowCase{"AroundAWord", {{L"\x1B[31mred\x1B[0m"}}, {L"red"}},
                      RowCase{"Reset", {{L"a\x1B[mb"}}, {L"ab"}},
                      RowCase{"ManyParameters", {{L"\x1B[1;38;2;10;20;30mx\x1B[38:5:196my"}}, {L"xy"}},
                      RowCase{"OneAfterAnother", {{L"\x1B[1m\x1B[4m\x1B[0m"}}, {L""}},
                      RowCase{"OtherSequencesStay",
                              {{L"\x1B[2J\x1B[?25l\x1B[>4;2m\x1B]2;t\x07"}},
                              {L"\x1B[2J\x1B[?25l\x1B[>4;2m\x1B]2;t\x07"}},
                      RowCase{"UnfinishedStays", {{L"a\x1B[31"}}, {L"a\x1B[31"}},
                      RowCase{"EscapeAloneStays", {{L"a\x1B" L"b\x1B"}}, {L"a\x1B" L"b\x1B"}},
                      RowCase{"IntermediateByteStays", {{L"\x1B[1 m"}}, {L"\x1B[1 m"}},
                      RowCase{"EscapeBeforeOne", {{L"\x1B\x1B[0m"}}, {L"\x1B"}},
                      RowCase{"OverlongParametersStay", {{L"\x1B[" + std::wstring(300, L'1') + L"m"}},
                              {L"\x1B[" + std::wstring(300, L'1') + L"m"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Erasing blanks cells and does not move the cursor. After "abcdef" and two backspaces the cursor
// is on "e", so erasing from the start up to it blanks five cells and leaves "     f". Erasing the
// whole row with the cursor behind "abcdef" means that "xy" follows six blanks. Blanks at the end
// of a row are not kept when an erase made them, so "done" has no spaces behind it.
INSTANTIATE_TEST_SUITE_P(
    Erasing, TerminalRowsShown,
    ::testing::Values(
        RowCase{"AfterEachColourOfACompilersDiagnostic",
                {{gccWarning}},
                {L"warn.c:1:22: warning: unused variable \u2018unused\u2019"}},
        RowCase{"ToTheEndAfterAReturn", {{L"downloading 50%\rdone\x1B[K"}}, {L"done"}},
        RowCase{"ToTheEndWithItsParameter", {{L"abcdef\b\b\b\x1B[0K"}}, {L"abc"}},
        RowCase{"FromTheStartToTheCursorWithIt", {{L"abcdef\b\b\x1B[1K"}}, {L"     f"}},
        RowCase{"AllTheCursorStaying", {{L"abcdef\x1B[2Kxy"}}, {L"      xy"}},
        RowCase{"AllThenFromTheStart", {{L"50%\r\x1B[2Kdone"}}, {L"done"}},
        RowCase{"WithLeadingZeros", {{L"ab\r\x1B[002Kc"}}, {L"c"}},
        RowCase{"HalfOfAWideCharacterErasesItWhole", {{L"a\u65E5\b\x1B[K"}}, {L"a"}},
        RowCase{"OtherErasesStay",
                {{L"a\x1B[3Kb\x1B[1;2Kc\x1B[?Kd\x1B[J"}},
                {L"a\x1B[3Kb\x1B[1;2Kc\x1B[?Kd\x1B[J"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CursorMoves, TerminalRowsShown,
    ::testing::Values(
        RowCase{"ProgressLineAsItLastStood", {{L"fetching 10%\rfetching 55%\rfetching 100%"}}, {L"fetching 100%"}},
        RowCase{"ShorterTextOverwritesOnlyItsCells", {{L"abcdef\rXY"}}, {L"XYcdef"}},
        RowCase{"ReturnAtTheEnd", {{L"done\r"}}, {L"done"}},
        RowCase{"WrittenSpacesStay", {{L"ab   \r"}}, {L"ab   "}},
        RowCase{"Backspace", {{L"abc\bX"}}, {L"abX"}},
        RowCase{"BackspaceStopsAtTheStart", {{L"a\b\b\bX"}}, {L"X"}},
        RowCase{"Overstrike", {{L"_\bA_\bB"}}, {L"AB"}},
        RowCase{"WideOverNarrow", {{L"abc\r\u65E5"}}, {L"\u65E5c"}},
        RowCase{"NarrowOverTheFirstHalfOfAWide", {{L"\u65E5x\rA"}}, {L"A x"}},
        RowCase{"NarrowOverTheSecondHalfOfAWide", {{L"\u65E5\u672C\bX"}}, {L"\u65E5 X"}},
        RowCase{"EmojiOverwrittenWhole", {{L"\U0001F600!\rab"}}, {L"ab!"}},
        RowCase{"MarkGoesWithItsCharacter", {{L"ae\u0301z\rb"}, {L"xe\u0301z\r\bY"}}, {L"be\u0301z", L"Ye\u0301z"}},
        RowCase{"MarkOverwrittenWithItsCharacter", {{L"e\u0301\rE"}}, {L"E"}},
        RowCase{"MarkWithNothingBeforeItStaysWhereItIs", {{L"\u0301ab\r"}, {L"ab\r\u0301"}, {L"\u0301\tb\r"}},
                {L"\u0301ab", L"\u0301ab", L"\u0301\tb"}},
        RowCase{"TabsStay", {{L"a\tb\rc\t\t|"}}, {L"c\tb\t|"}},
        RowCase{"TabMovesOverWhatStands", {{L"abcdefghij\r\tX"}}, {L"abcdefghXj"}},
        RowCase{"TabPastTheEndAfterAReturn", {{L"ab\r\t"}}, {L"ab\t"}},
        RowCase{"TabOverwrittenInTheMiddle", {{L"\t\b\bX"}}, {L"      X\t"}},
        RowCase{"TabAfterAnErase", {{L"ab\x1B[2K\tc"}}, {L"  \tc"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A control that stays in the row takes as many cells as its visible picture, so that later moves
// land where they would on the screen. U+009B takes four: "ab" covers two and leaves two spaces
// before "2J". U+202E takes eight, so X is followed by seven spaces.
INSTANTIATE_TEST_SUITE_P(
    ControlsShown, TerminalRowsShown,
    ::testing::Values(
        RowCase{"ControlTakesTheCellOfItsPicture", {{L"a\x07" L"b\rX"}}, {L"X\x07" L"b"}},
        RowCase{"CursorMovesStay", {{L"ab\x1B[1Gc\x1B[2Dd\x1B[H"}}, {L"ab\x1B[1Gc\x1B[2Dd\x1B[H"}},
        RowCase{"C1ControlTakesFourCells", {{L"\u009B2J\rab"}}, {L"ab  2J"}},
        RowCase{"BidiControlTakesTheCellsOfItsNumber", {{L"\u202Eab\rX"}}, {L"X       ab"}},
        RowCase{"LoneControlsStay", {{L"\x0B\x0C\x0E\x7F\x1A"}}, {L"\x0B\x0C\x0E\x7F\x1A"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The state of an open line, its cursor and any unfinished sequence, carries over to the next
// piece but not past the line's end. So "\x1B[3" and "1m" join into a colour within a line, while
// across two lines both stay as text. A line left with nothing to show still gives one empty row.
INSTANTIATE_TEST_SUITE_P(
    LinesAndPieces, TerminalRowsShown,
    ::testing::Values(
        RowCase{"ColourCutBetweenPieces", {{L"red \x1B[3", false}, {L"1mtext"}}, {L"red text"}},
        RowCase{"EscapeAtAPiecesEnd", {{L"50%\r\x1B", false}, {L"[Kdone"}}, {L"done"}},
        RowCase{"ReturnInALaterPieceGoesToTheLinesStart", {{L"abcdef", false}, {L"\rXY"}}, {L"XYcdef"}},
        RowCase{"SequenceNeverGoesOnToTheNextLine", {{L"a\x1B[3"}, {L"1mb"}}, {L"a\x1B[3", L"1mb"}},
        RowCase{"ReturnNeverGoesBackToTheLineBefore", {{L"abc"}, {L"\rX"}}, {L"abc", L"X"}},
        RowCase{"EmptyLines", {{L""}, {L"\x1B[0m"}, {L"a\r\x1B[K"}}, {L"", L"", L""}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A wide character is not split between rows: with seven of eight cells used, it moves to the next
// row whole. A return goes back only to the start of the current row, as the rows before it are
// finished. In the fourth case the "i" on the second row is erased again, and that empty row is
// not given.
INSTANTIATE_TEST_SUITE_P(
    RowWidth, TerminalRowsShown,
    ::testing::Values(
        RowCase{"LongerLineGoesOnToAnotherRow", {{L"abcdefghij"}}, {L"abcdefgh", L"ij"}, 8},
        RowCase{"ReturnGoesToTheStartOfTheRowItIsOn", {{L"abcdefghij\rX"}}, {L"abcdefgh", L"Xj"}, 8},
        RowCase{"WideCharacterThatDoesNotFitGoesOn", {{L"abcdefg\u65E5"}}, {L"abcdefg", L"\u65E5"}, 8},
        RowCase{"FullRowThenNothingAddsNoEmptyRow", {{L"abcdefghi\r\x1B[K"}}, {L"abcdefgh"}, 8},
        RowCase{"ExactlyFullIsOneRow", {{L"abcdefgh\r"}}, {L"abcdefgh"}, 8},
        RowCase{"PlainTextInPiecesAsItIs", {{L"ab\tc", false}, {L"\u65E5e\u0301"}}, {L"ab\tc\u65E5e\u0301"}, 16}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Seventeen letters would make three rows of at most eight. The callback refuses the first, so the
// rest of that line is dropped, and later calls fail without calling it again.
TEST(TerminalRows, TakesNothingMoreOnceARowIsRefused) {
  std::vector<std::wstring> rows;
  TerminalRows terminal(
      [&rows](std::wstring row) {
        rows.push_back(std::move(row));
        return false;
      },
      8);
  EXPECT_FALSE(terminal.add(L"abcdefghijklmnopq", true));
  EXPECT_FALSE(terminal.add(L"more", true));
  EXPECT_FALSE(terminal.finish());
  EXPECT_EQ(rows, std::vector<std::wstring>{L"abcdefgh"});
}

// finish gives out the open row as if its line had ended, and the unfinished sequence stays as
// text because nothing can complete it any more. A second call finds no open line and adds no row.
TEST(TerminalRows, FinishEndsALineLeftOpen) {
  std::vector<std::wstring> rows;
  TerminalRows terminal([&rows](std::wstring row) {
    rows.push_back(std::move(row));
    return true;
  });
  EXPECT_TRUE(terminal.add(L"50%\rdone\x1B[", false));
  EXPECT_TRUE(terminal.finish());
  EXPECT_TRUE(terminal.finish()) << "nothing left open";
  EXPECT_EQ(rows, std::vector<std::wstring>{L"done\x1B["});
}

} // namespace
