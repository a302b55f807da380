// The shipped nuv_host on a pseudo-terminal that is both its standard output and its
// standard error, read back by a real terminal emulator.
#include "DemoText.h"
#include "PseudoTerminal.h"
#include "ScreenCases.h"
#include "VirtualTerminal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace host_testing;
using namespace screen_cases;
using Colour = VirtualTerminal::Colour;

// Wide enough that a report naming a file in the tests' folder fits on one row.
constexpr int columns = 200;
// expectRows also reads the row below the last expected one, so an expected list must stay shorter
// than this.
constexpr int rows = 50;

// These palette entries are the ones the bright SGR codes select: 91 is entry 9, 92 is entry 10
// and 93 is entry 11, which is why plain "yellow" here is the bright one.
const Colour brightRed = VirtualTerminal::palette(9);
const Colour brightGreen = VirtualTerminal::palette(10);
const Colour yellow = VirtualTerminal::palette(11);
const Colour brightWhite = VirtualTerminal::palette(15);

// Each test gets a fresh fixture, hence a blank emulator and its own exit code. A test calls show
// once, then looks at the emulator and the exit code; nothing is checked while the host still
// runs.
class HostScreen : public ::testing::Test {
protected:
  /// Runs the host on a terminal as a user's is, and shows what it wrote on the emulator.
  void show(const Arguments& arguments) {
    // The session gets the same size as the emulator below. The host's output can depend on the
    // width, so the two must agree for the rows to come out as a user would see them.
    testing_support::TerminalSession session(hostFile, arguments, columns, rows, {"TERM=xterm"},
                                             testing_support::TerminalMode::Interactive);
    const testing_support::TerminalRun run = session.finish();
    exitCode = run.exitCode;
    // The emulator gets the whole output in one go after the host has ended, so the checks see
    // only the final screen.
    terminal.feed(run.output);
  }

  /// Expects these rows from the top, and the cursor at the start of the row after them.
  void expectRows(const std::vector<std::string>& expected) {
    // The row text goes through printable first, so that control characters show up in a failure
    // message instead of acting on the terminal running the tests.
    for (std::size_t row = 0; row < expected.size(); ++row)
      EXPECT_EQ(printable(terminal.rowText(static_cast<int>(row))), expected[row]) << "row " << row;
    EXPECT_EQ(terminal.rowText(static_cast<int>(expected.size())), U"") << "a row too many";
    // Rows count from 0, so after N ended rows the cursor stands on row N.
    EXPECT_EQ(terminal.cursorRow(), static_cast<int>(expected.size()));
    EXPECT_EQ(terminal.cursorColumn(), 0) << "the last row is left open";
  }

  // No test expects -1, so a check of the exit code cannot pass unless show has set it.
  int exitCode = -1;
  VirtualTerminal terminal{columns, rows};
};

// --- Every run ends its last row ----------------------------------------------------------

TEST_F(HostScreen, TheDemoLeavesTheCursorAtTheStartOfTheRowAfterItsLastTag) {
  show({"--demo"});

  expectRows(demoRows());
  EXPECT_EQ(exitCode, 0);
}

TEST_F(HostScreen, TheDemoShowsEveryLevelAndBothTagsInTheirColours) {
  // The second run of the same demo looks only at colours; the text and the cursor are covered by
  // the test above.
  show({"--demo"});

  // Rows 0 to 4 are info, debug, warning, error and info; the tags stand on rows 0, 3 and 5.
  const std::vector<Colour> messageColours{brightWhite, VirtualTerminal::defaultColour, yellow, brightRed, brightWhite};
  // Column 0 stands for the whole message here: its first character carries the message's colour.
  for (std::size_t row = 0; row < messageColours.size(); ++row)
    EXPECT_EQ(terminal.foreground(static_cast<int>(row), 0), messageColours[row]) << "row " << row;
  // Columns count from 0 here, so 56 is the tag's first cell, the one that the one-based cursor
  // move "\x1b[57G" reaches.
  EXPECT_EQ(terminal.foreground(0, 56), brightGreen);
  EXPECT_EQ(terminal.foreground(3, 56), brightRed);
  EXPECT_EQ(terminal.foreground(5, 56), brightGreen);
}

// --- Reports on rows of their own -------------------------------------------------------

class ReportRows : public HostScreen, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportRows, NeverSplitAMessageRowNorMoveATag) {
  // The file has to exist until the host has read it. Its path is made at run time and shows up in
  // the reports, so the expected rows are built from it too.
  const TemporaryFile events("screen events.txt", GetParam().input);

  show({events.path});

  expectRows(rowsOf(GetParam(), events.path));
  EXPECT_EQ(exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportRows, ::testing::ValuesIn(reportCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// --- Reports never drive the terminal -------------------------------------------------------

TEST_F(HostScreen, AFileNameCannotSetTheTitle) {
  // Sent raw, ESC ]2; up to BEL is the sequence that sets a terminal's window title. The name must
  // also belong to no file, so that the host has to report it.
  show({"/nonexist\x1B]2;PWNED\x07"});

  EXPECT_EQ(terminal.title(), "");
  // The same bytes must arrive as visible text, each control byte written as a backslash, an x and
  // two hexadecimal digits.
  EXPECT_EQ(printable(terminal.rowText(0)),
            "nuv_host: cannot open /nonexist\\x1b]2;PWNED\\x07: No such file or directory");
  // An input that cannot be opened gives 2, unlike the 1 expected for the report cases above.
  EXPECT_EQ(exitCode, 2);
}

// --- run --------------------------------------------------------------------------------

TEST_F(HostScreen, RunShowsTheStepItsFailureTheOutputAndWhy) {
  show(failingRun());

  expectRows(failingRunRows());
  // Checks cell by cell that the colour holds across the start of the message, not just on its
  // first character.
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(terminal.foreground(0, column), brightWhite) << column;
  EXPECT_EQ(terminal.foreground(0, 56), brightRed);
  EXPECT_EQ(terminal.foreground(1, 0), VirtualTerminal::defaultColour) << "output is shown as debug messages";
  EXPECT_EQ(exitCode, 1);
}

TEST_F(HostScreen, RunLogsItsMessageAtTheLevelAsked) {
  show({"run", "--level", "warning", "Careful", "--", commandFile, "exit", "0"});

  // "Careful" has 7 characters, and 7 + 49 spaces puts the tag at column 56.
  expectRows({"Careful" + spaces(49) + ok});
  EXPECT_EQ(terminal.foreground(0, 0), yellow);
  EXPECT_EQ(terminal.foreground(0, 56), brightGreen);
  EXPECT_EQ(exitCode, 0);
}

struct InterruptCase {
  const char* name;
  std::string command;
  std::string report; ///< After "nuv_host: " and the command's name.
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes when a case fails.
void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

class RunInterrupted : public ::testing::TestWithParam<InterruptCase> {};

// Drives the session itself rather than through show, because a key has to be typed while the
// command is still running.
TEST_P(RunInterrupted, TheInterruptReachesTheCommandAndTheHostShowsTheFailure) {
  testing_support::TerminalSession session(hostFile, {"run", "Waiting", "--", commandFile, GetParam().command},
                                           columns, rows, {"TERM=xterm"}, testing_support::TerminalMode::Interactive);
  // The command writes "ready" straight to the terminal, and only after any handler is in place.
  // Typing earlier could interrupt the host before the command can take part.
  ASSERT_TRUE(session.waitFor("ready")) << "the command did not start";
  // Byte 3 is Ctrl-C. The terminal turns it into SIGINT for its foreground process group, so no
  // process is signalled by hand.
  session.type("\x03");
  const testing_support::TerminalRun run = session.finish();

  // Searches the raw output for pieces only, since "ready" also lands on the screen, outside the
  // host's own rows.
  EXPECT_NE(run.output.find(fail), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("nuv_host: " + commandFile + GetParam().report), std::string::npos) << run.output;
  // 128 + 2, SIGINT's number. It holds for both cases, even where the command itself exits with 0.
  EXPECT_EQ(run.exitCode, 130);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunInterrupted,
    ::testing::Values(InterruptCase{"CommandEndedByIt", "wait-for-interrupt", " was ended by signal 2 (Interrupt)"},
                      InterruptCase{"CommandThatCatchesItAndExits0", "survive-interrupt",
                                    " exited with status 0 after an interrupt"}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct SignalCase {
  const char* name;
  int signal;
  // The signal's description as the report gives it in parentheses after the number.
  std::string words;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class RunEndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(RunEndedBySignal, FailsWithStatus128PlusTheSignal) {
  // Standard output and standard error are compared separately here, so the message row and the
  // report can each be matched whole.
  const HostRun run = runHost({"run", "Ended", "--", commandFile, "raise", std::to_string(GetParam().signal)});

  EXPECT_EQ(run.output, "Ended" + spaces(51) + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: " + commandFile + " was ended by signal " + std::to_string(GetParam().signal) +
                            " (" + GetParam().words + ")\n");
  // For example, 9 gives 137, 13 gives 141 and 15 gives 143.
  EXPECT_EQ(run.exitCode, 128 + GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndedBySignal,
                         ::testing::Values(SignalCase{"Kill", 9, "Killed"}, SignalCase{"Terminate", 15, "Terminated"},
                                           SignalCase{"BrokenPipe", 13, "Broken pipe"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
