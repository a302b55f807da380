// The shipped module on the real core, writing to a pseudo-terminal whose output is read by
// a real terminal emulator.
#include "PseudoTerminal.h"
#include "Scenarios.h"
#include "StackUse.h"
#include "TerminalBytes.h"
#include "ThreadedRows.h"
#include "VirtualTerminal.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

using nuv::platform::executablePath;

namespace {

using Colour = VirtualTerminal::Colour;

constexpr int columns = 80;
// Tests name rows from the top of the screen, which works while a scenario stays within 40 rows.
// The big and threads scenarios scroll, so their tests go by the cursor or the history.
constexpr int rows = 40;

const Colour brightRed = VirtualTerminal::palette(9);
const Colour brightGreen = VirtualTerminal::palette(10);
const Colour yellow = VirtualTerminal::palette(11);
/// Info: bold in the terminal's own foreground, which its theme chooses.
const Colour boldForeground = VirtualTerminal::boldDefaultColour;
const Colour terminalDefault = VirtualTerminal::defaultColour;

// Each test gets a new emulator, but a second run in one test adds to the screen the first one
// left, while bytes holds the last run alone.
class TerminalScreen : public ::testing::Test {
protected:
  /// Runs the scenario on a terminal and shows its output on the emulator's screen.
  void run(const std::string& scenario, const std::vector<std::string>& environment = {}) {
    const testing_support::TerminalRun result =
        testing_support::runInPseudoTerminal(executablePath(), {"--scenario", scenario}, columns, rows, environment);
    // A failed assertion leaves only this helper: the test itself goes on, with bytes and screen
    // as they were.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    bytes = result.output;
    terminal.feed(bytes);
  }

  // toColumn is not included: 56 to 64 checks the tag's cells 56 to 63. The background must be the
  // default in each of them.
  void expectColour(int row, int fromColumn, int toColumn, Colour colour) {
    for (int column = fromColumn; column < toColumn; ++column) {
      EXPECT_EQ(terminal.foreground(row, column), colour) << "row " << row << ", column " << column;
      EXPECT_EQ(terminal.background(row, column), terminalDefault) << "row " << row << ", column " << column;
    }
  }

  std::string bytes;
  VirtualTerminal terminal{columns, rows};
};

/// The parameters of each SGR sequence in the bytes, as written.
std::vector<std::string> sgrParameters(const std::string& bytes) {
  std::vector<std::string> found;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    // The parameters end at the first character that is neither a digit nor a semicolon. ESC[57G
    // ends in G and is left out, as is a sequence cut off by the end of the bytes.
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && bytes[end] == 'm')
      found.push_back(bytes.substr(at + 2, end - at - 2));
  }
  return found;
}

// A fixed white is lost on a light background, and a fixed grey on many: no level is drawn in
// either, in any of the ways a terminal is told them.
TEST_F(TerminalScreen, NoLevelNorTagIsDrawnInAFixedWhiteOrGrey) {
  for (const char* scenario : {"levels", "placements"}) {
    run(scenario);
    const std::vector<std::string> sequences = sgrParameters(bytes);
    // Without this, output with no colours at all would pass the loop below unchecked.
    EXPECT_GE(sequences.size(), 4u) << scenario;
    for (const std::string& parameters : sequences) {
      // Semicolons at both ends make whole parameters match: 1;97 becomes ;1;97; and holds ;97;,
      // while 197 does not.
      const std::string list = ";" + parameters + ";";
      for (const char* fixed : {";97;", ";37;", ";38;5;15;", ";38;5;7;"})
        EXPECT_EQ(list.find(fixed), std::string::npos) << scenario << ": ESC[" << parameters << "m";
    }
  }
}

TEST_F(TerminalScreen, EachLevelIsInItsColourOnARowOfItsOwn) {
  run("levels");

  const struct {
    std::u32string text;
    Colour colour;
  } expected[] = {{U"info text", boldForeground}, {U"warning text", yellow}, {U"error text", brightRed},
                  {U"debug text", terminalDefault}};
  for (int row = 0; row < 4; ++row) {
    const auto& line = expected[row];
    EXPECT_EQ(terminal.rowText(row), line.text) << printable(terminal.rowText(row));
    expectColour(row, 0, static_cast<int>(line.text.size()), line.colour);
  }
  // The core ends the last row when the process exits.
  EXPECT_EQ(terminal.cursorRow(), 4);
  EXPECT_EQ(terminal.cursorColumn(), 0);
}

TEST_F(TerminalScreen, TagsStandAtColumns56To63BesideTheMessageOrOnTheNextRow) {
  run("placements");

  // 13 characters and 43 spaces make 56, the tag's first column.
  EXPECT_EQ(terminal.rowText(0), U"Short message" + std::u32string(43, U' ') + U"[  OK  ]");
  expectColour(0, 0, 13, boldForeground);
  expectColour(0, 56, 64, brightGreen);
  EXPECT_EQ(terminal.rowText(1), U"Disk usage at 91% on /var, above the threshold of 90%");
  expectColour(1, 0, 53, yellow);
  EXPECT_EQ(terminal.rowText(2), std::u32string(56, U' ') + U"[ FAIL ]");
  expectColour(2, 56, 64, brightRed);
  EXPECT_EQ(terminal.cursorRow(), 3);
  EXPECT_EQ(terminal.cursorColumn(), 0);
  EXPECT_EQ(terminal.bells(), 1) << "the failure's tone rings the terminal's bell";
  EXPECT_NE(bytes.find("[ FAIL ]\x1b[0m\a"), std::string::npos) << "the tag is on the terminal before the tone starts";
}

TEST_F(TerminalScreen, MessageThatWrapsHasItsTagOnItsLastRow) {
  run("wrap");

  EXPECT_EQ(terminal.rowText(0), std::u32string(80, U'w'));
  // The 100 characters split into 80 and 20. On the last row 20 characters and 36 spaces make 56,
  // so the tag keeps its column however often the message wraps.
  EXPECT_EQ(terminal.rowText(1), std::u32string(20, U'w') + std::u32string(36, U' ') + U"[  OK  ]");
  expectColour(1, 56, 64, brightGreen);
}

TEST_F(TerminalScreen, WideCharactersTakeTwoCellsAndTheTagStaysInLine) {
  run("wide");

  // Two characters of two cells and five of one cell make the 9 cells read here.
  EXPECT_EQ(terminal.text(0, 0, 9), U"\u4e00\u4e01 wide");
  EXPECT_EQ(terminal.text(0, 56, 8), U"[  OK  ]");
}

// A run of 30 two-cell characters and "END" fills 63 cells: a tag beside it, from column 56,
// would cover the last two of them and "END", so the tag goes to the next row. This libvterm's
// width table predates U+1F7E0 and draws it in one cell, so for the emoji the rows show what
// the core decided; for the hexagrams, which this libvterm draws two cells wide too, so do the
// columns.
struct WideRun {
  const char* scenario;
  std::u32string message;
  bool emulatorDrawsTwoCells;
};

class TerminalScreenWideRun : public TerminalScreen, public ::testing::WithParamInterface<WideRun> {};

TEST_P(TerminalScreenWideRun, TagIsAloneOnTheNextRowAndLeavesTheMessageWhole) {
  run(GetParam().scenario);

  EXPECT_EQ(terminal.rowText(0), GetParam().message) << printable(terminal.rowText(0));
  EXPECT_EQ(terminal.rowText(1), std::u32string(56, U' ') + U"[  OK  ]") << printable(terminal.rowText(1));
  expectColour(1, 56, 64, brightGreen);
  // 30 characters of two cells fill columns 0 to 59, so END starts at 60. Drawn in one cell each,
  // they would put it elsewhere.
  if (GetParam().emulatorDrawsTwoCells) {
    EXPECT_EQ(terminal.text(0, 60, 3), U"END");
  }
}

// gtest calls this generator from InitGoogleTest, not during static initialisation, so the
// messages defined in another source file are already built when they are copied.
INSTANTIATE_TEST_SUITE_P(Cases, TerminalScreenWideRun,
                         ::testing::Values(WideRun{"emoji", scenarios::emojiMessage, false},
                                           WideRun{"hexagrams", scenarios::hexagramMessage, true}),
                         [](const auto& instance) { return std::string(instance.param.scenario); });

TEST_F(TerminalScreen, CombiningMarksTakeNoCellAndTheTagStaysBesideTheirRow) {
  run("marks");

  const std::u32string message = scenarios::combiningMarksMessage;
  // The message has 56 characters in 48 cells, 8 of them combining marks. Counted as cells, the
  // marks would bring it up to column 56, where the tag begins.
  EXPECT_EQ(terminal.text(0, 0, 48), message) << printable(terminal.text(0, 0, 48));
  EXPECT_EQ(terminal.text(0, 48, 16), std::u32string(8, U' ') + U"[  OK  ]") << printable(terminal.rowText(0));
  expectColour(0, 56, 64, brightGreen);
  EXPECT_EQ(terminal.cursorRow(), 1);
}

TEST_F(TerminalScreen, MessageHoldingEscapeSequencesIsShownAsTextAndChangesNothing) {
  run("escapes");

  const std::u32string shown = scenarios::hostileTextShown;
  EXPECT_EQ(terminal.rowText(0), shown) << printable(terminal.rowText(0));
  // Each shown character takes one cell, 50 in all, so the message stays on one row and its length
  // serves as a column count.
  expectColour(0, 0, static_cast<int>(shown.size()), boldForeground);
  EXPECT_EQ(terminal.rowText(1), U"") << "nothing was cleared or moved";
  EXPECT_EQ(terminal.cursorRow(), 1);
  EXPECT_EQ(terminal.cursorColumn(), 0);
  EXPECT_EQ(terminal.title(), "");
  EXPECT_EQ(terminal.bells(), 0);

  // Compared byte for byte, so that a sequence the emulator would pass over without a visible
  // effect also fails the test.
  EXPECT_EQ(bytes, terminalFirstRowBreak(columns) + infoColour + scenarios::utf8(shown) + "\x1b[0m\r\n")
      << "the message's own controls never reach the terminal";
}

TEST_F(TerminalScreen, WithNoColorTheLayoutStaysAndNoColourIsWritten) {
  run("placements", {"NO_COLOR=1"});

  EXPECT_EQ(terminal.rowText(0), U"Short message" + std::u32string(43, U' ') + U"[  OK  ]");
  EXPECT_EQ(terminal.rowText(2), std::u32string(56, U' ') + U"[ FAIL ]");
  expectColour(0, 0, 64, terminalDefault);
  expectColour(2, 56, 64, terminalDefault);
  const std::string firstRowBreak = terminalFirstRowBreak(columns);
  ASSERT_EQ(bytes.compare(0, firstRowBreak.size(), firstRowBreak), 0);
  // The opening row break is compared as a whole above and skipped here. Each later escape must be
  // ESC[57G, which counts columns from one and so moves to column 56.
  for (std::size_t at = bytes.find('\x1b', firstRowBreak.size()); at != std::string::npos; at = bytes.find('\x1b', at + 1))
    EXPECT_EQ(bytes.substr(at, 5), "\x1b[57G") << "only cursor moves";
}

TEST_F(TerminalScreen, MessageOfOneMebibyteArrivesWhole) {
  run("big");

  const std::wstring message = scenarios::bigMessage();
  const std::string start = terminalFirstRowBreak(columns) + infoColour;
  ASSERT_EQ(bytes.compare(0, start.size(), start), 0);
  // The text must lie in one piece: nothing is written at the places where the terminal wraps it.
  const std::string text = bytes.substr(start.size(), message.size());
  // EXPECT_TRUE rather than EXPECT_EQ keeps a failure from printing two strings of a mebibyte
  // each.
  EXPECT_TRUE(text == std::string(message.begin(), message.end()));
  EXPECT_EQ(bytes.compare(start.size() + message.size(), 4, "\x1b[0m"), 0);
  // 1048576 characters fill 13107 rows and 16 cells of one more, so the tag fits beside the last
  // piece. The screen has scrolled by then, hence the row just above the cursor.
  EXPECT_EQ(terminal.text(terminal.cursorRow() - 1, 56, 8), U"[  OK  ]");
}

TEST_F(TerminalScreen, EventsFromEightThreadsAllArriveWholeInTheirColours) {
  run("threads");

  const Colour levelColour[] = {boldForeground, yellow, brightRed};
  std::vector<ThreadedRow> parsed;
  // The 60000 messages far outrun the 40 rows of the screen, so the rows that scrolled off are
  // needed as well.
  const std::vector<VirtualTerminal::Row> history = terminal.history();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back().text, U"") << "the last row is left open";
  for (std::size_t i = 0; i + 1 < history.size(); ++i) {
    const VirtualTerminal::Row& row = history[i];
    const std::optional<ThreadedRow> threadedRow = parseThreadedRow(row.text);
    ASSERT_TRUE(threadedRow) << "row " << i << ": " << printable(row.text);
    // event % 4 is 0 for an info, 1 for a warning and 2 for an error. A row with only a tag has
    // messageLength 0, so its event of -1 is not used as an index.
    for (std::size_t x = 0; x < threadedRow->messageLength; ++x)
      ASSERT_EQ(row.foreground[x], levelColour[threadedRow->event % 4]) << "row " << i << ", column " << x;
    for (std::size_t x = 56; threadedRow->tag && x < 64; ++x)
      ASSERT_EQ(row.foreground[x], brightGreen) << "row " << i << ", column " << x;
    parsed.push_back(*threadedRow);
  }
  EXPECT_EQ(checkThreadedRows(parsed), "");
}

TEST(TerminalStackUse, EachEventStaysWithinItsBound) {
  // The scenario puts its report on standard error, which reaches the same pseudo-terminal, so the
  // output mixes it with the logged events; parseReport finds it wherever it lies.
  const testing_support::TerminalRun run =
      testing_support::runInPseudoTerminal(executablePath(), {"--scenario", "stack"}, columns, rows);
  ASSERT_EQ(run.exitCode, 0);
  scenarios::expectEachWithinItsBound(scenarios::parseReport(run.output));
}

} // namespace
