// The shipped nuv_host on a pseudo-terminal that is both its standard output and its
// standard error, read back by a real terminal emulator.
#include "DemoText.h"
#include "PseudoTerminal.h"
#include "ScreenCases.h"
#include "VirtualTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace host_testing;
using namespace screen_cases;
using Colour = VirtualTerminal::Colour;

// Wide enough that a report naming a file in the tests' folder fits on one row.
constexpr int columns = 200;
// The pseudo-terminal and the emulator are both built with this size, so that a row wraps and a
// cursor move lands at the same cell in both.
constexpr int rows = 50;

// Palette entries 8 to 15 are the bright forms of 0 to 7, so 9 is red (1) plus 8.
const Colour brightRed = VirtualTerminal::palette(9);
const Colour brightGreen = VirtualTerminal::palette(10);
const Colour yellow = VirtualTerminal::palette(11);
/// Info: bold in the terminal's own foreground, which its theme chooses.
const Colour boldForeground = VirtualTerminal::boldDefaultColour;

// GoogleTest builds a new fixture for each test, so the screen starts empty and exitCode unset. A
// test calls show() once and then reads both; a second call would write on below the first run's
// rows.
class HostScreen : public ::testing::Test {
protected:
  /// Runs the host on a terminal as a user's is, and shows what it wrote on the emulator.
  void show(const Arguments& arguments) {
    testing_support::TerminalSession session(hostFile, arguments, columns, rows, {"TERM=xterm"},
                                             testing_support::TerminalMode::Interactive);
    // The output is fed in one piece after the run, so these tests see the final screen; a test of
    // what shows during a step needs its own session.
    const testing_support::TerminalRun run = session.finish();
    exitCode = run.exitCode;
    terminal.feed(run.output);
  }

  /// Expects these rows from the top, and the cursor at the start of the row after them.
  void expectRows(const std::vector<std::string>& expected) {
    for (std::size_t row = 0; row < expected.size(); ++row)
      EXPECT_EQ(printable(terminal.rowText(static_cast<int>(row))), expected[row]) << "row " << row;
    // The row below the last expected one must exist to be read, so `expected` has to stay shorter
    // than `rows`. An empty row there, with the cursor at its start, shows that the last row was
    // ended exactly once.
    EXPECT_EQ(terminal.rowText(static_cast<int>(expected.size())), U"") << "a row too many";
    EXPECT_EQ(terminal.cursorRow(), static_cast<int>(expected.size()));
    EXPECT_EQ(terminal.cursorColumn(), 0) << "the last row is left open";
  }

  // No process exits with -1, so a test that forgets show() fails its check of the status.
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
  show({"--demo"});

  // Rows 0 to 4 are info, debug, warning, error and info; the tags stand on rows 0, 3 and 5.
  const std::vector<Colour> messageColours{boldForeground, VirtualTerminal::defaultColour, yellow, brightRed, boldForeground};
  for (std::size_t row = 0; row < messageColours.size(); ++row)
    EXPECT_EQ(terminal.foreground(static_cast<int>(row), 0), messageColours[row]) << "row " << row;
  // Tags begin at column 56 and take eight cells, 56 to 63. The cell read here is the opening
  // bracket, so the colour has to cover the whole tag and not just its word.
  EXPECT_EQ(terminal.foreground(0, 56), brightGreen);
  EXPECT_EQ(terminal.foreground(3, 56), brightRed);
  EXPECT_EQ(terminal.foreground(5, 56), brightGreen);
}

// --- Reports on rows of their own -------------------------------------------------------

class ReportRows : public HostScreen, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportRows, NeverSplitAMessageRowNorMoveATag) {
  const TemporaryFile events("screen events.txt", GetParam().input);

  show({events.path});

  expectRows(rowsOf(GetParam(), events.path));
  EXPECT_EQ(exitCode, 1);
}

// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReportRows, ::testing::ValuesIn(reportCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// --- Reports never drive the terminal -------------------------------------------------------

TEST_F(HostScreen, AFileNameCannotSetTheTitle) {
  // ESC ]2; up to BEL is the sequence that sets a terminal's window title. The file must not
  // exist, so that the host has to repeat the name in its report.
  show({"/nonexist\x1B]2;PWNED\x07"});

  EXPECT_EQ(terminal.title(), "");
  EXPECT_EQ(printable(terminal.rowText(0)),
            "nuv_host: cannot open /nonexist\\x1b]2;PWNED\\x07: No such file or directory");
  // A file that cannot be opened gives 2, unlike the 1 of a replay that meets a bad line.
  EXPECT_EQ(exitCode, 2);
}

// --- run --------------------------------------------------------------------------------

TEST_F(HostScreen, RunShowsTheStepItsFailureTheOutputAndWhy) {
  show(failingRun());

  expectRows(failingRunRows());
  for (int column = 0; column < 8; ++column)
    EXPECT_EQ(terminal.foreground(0, column), boldForeground) << column;
  // The first row is "Building", whose eight letters are the columns checked above, then 48 spaces
  // up to the tag.
  EXPECT_EQ(terminal.foreground(0, 56), brightRed);
  EXPECT_EQ(terminal.foreground(1, 0), VirtualTerminal::defaultColour) << "output is shown as debug messages";
  EXPECT_EQ(exitCode, 1);
}

TEST_F(HostScreen, RunLogsItsMessageAtTheLevelAsked) {
  show({"run", "--no-time", "--level", "warning", "Careful", "--", commandFile, "exit", "0"});

  expectRows({"Careful" + spaces(49) + ok});
  EXPECT_EQ(terminal.foreground(0, 0), yellow);
  EXPECT_EQ(terminal.foreground(0, 56), brightGreen);
  EXPECT_EQ(exitCode, 0);
}

// `name` names the test and `command` is the word that tells the test command what to do.
struct InterruptCase {
  const char* name;
  std::string command;
  std::string report; ///< After "nuv_host: " and the command's name.
};

// GoogleTest finds this by the argument's type and prints the name in a failure instead of the
// struct's bytes.
void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

class RunInterrupted : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(RunInterrupted, TheInterruptReachesTheCommandAndTheHostShowsTheFailure) {
  testing_support::TerminalSession session(hostFile, {"run", "Waiting", "--", commandFile, GetParam().command},
                                           columns, rows, {"TERM=xterm"}, testing_support::TerminalMode::Interactive);
  // The interrupt may be typed only once the command runs; sent earlier, it could reach the host
  // before there is a command to interrupt.
  ASSERT_TRUE(session.waitFor("ready")) << "the command did not start";
  // The byte of Ctrl-C, which the terminal turns into SIGINT for its foreground processes.
  session.type("\x03");
  const testing_support::TerminalRun run = session.finish();

  EXPECT_NE(run.output.find(fail), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("nuv_host: " + commandFile + GetParam().report), std::string::npos) << run.output;
  // 128 + 2, the shell's status for an interrupt. It holds for both cases, even where the command
  // catches the signal and exits with 0.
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
  std::string words;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class RunEndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(RunEndedBySignal, FailsWithStatus128PlusTheSignal) {
  // Without a terminal the two streams are read apart, so each can be compared to the last byte.
  const HostRun run =
      runHost({"run", "--no-time", "Ended", "--", commandFile, "raise", std::to_string(GetParam().signal)});

  EXPECT_EQ(run.output, "Ended" + spaces(51) + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: " + commandFile + " was ended by signal " + std::to_string(GetParam().signal) +
                            " (" + GetParam().words + ")\n");
  // For instance 137 for signal 9 and 143 for signal 15.
  EXPECT_EQ(run.exitCode, 128 + GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndedBySignal,
                         ::testing::Values(SignalCase{"Kill", 9, "Killed"}, SignalCase{"Terminate", 15, "Terminated"},
                                           SignalCase{"BrokenPipe", 13, "Broken pipe"}),
                         [](const auto& instance) { return std::string(instance.param.name); });


TEST(RunOnATerminal, CtrlBackslashEndsTheCommandAsSigquitAndIsNoInterrupt) {
  testing_support::TerminalSession session(hostFile, {"run", "Waiting", "--", commandFile, "ignore-quit"}, columns, rows,
                                           {"TERM=xterm"}, testing_support::TerminalMode::Interactive);
  ASSERT_TRUE(session.waitFor("ready")) << "the command did not start";
  // The byte of Ctrl-\, which the terminal turns into SIGQUIT, signal 3; hence the status 128 + 3
  // below.
  session.type("\x1C");
  const testing_support::TerminalRun run = session.finish();

  EXPECT_NE(run.output.find(fail), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("nuv_host: " + commandFile + " was stopped: the host got signal 3 (Quit)"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("interrupt"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 131);
}

TEST(RunOnATerminal, CtrlCEndsTheWaitForOutputThatAProcessTheCommandStartedHolds) {
  testing_support::TerminalSession session(hostFile, {"run", "Waiting", "--", commandFile, "hold-output-until-interrupt"},
                                           columns, rows, {"TERM=xterm"}, testing_support::TerminalMode::Interactive);
  // Written once the command itself has exited with 0, while the host reads on.
  ASSERT_TRUE(session.waitFor("ready")) << "the command did not start";
  session.type("\x03");
  const testing_support::TerminalRun run = session.finish();

  EXPECT_NE(run.output.find("nuv_host: " + commandFile + " exited with status 0 after an interrupt"), std::string::npos)
      << run.output;
  // Two things are reported: how the command ended, and that another process kept its output open.
  // Without the interrupt the host would read on until that process closed it.
  EXPECT_NE(run.output.find("still holds its output"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 130);
}

TEST(RunOnATerminal, GivesTheTerminalToACommandThatReadsIt) {
  testing_support::TerminalSession session(hostFile, {"run", "--show-output", "Asking", "--", commandFile, "read-terminal"},
                                           columns, rows, {"TERM=xterm"}, testing_support::TerminalMode::Interactive);
  ASSERT_TRUE(session.waitFor("ready")) << "the command did not start";
  // The carriage return is what Enter sends; it completes the line that the command waits for.
  session.type("typed\r");
  const testing_support::TerminalRun run = session.finish();

  // The command's "ready" stands behind the message, where the command wrote it.
  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);
  EXPECT_EQ(printable(terminal.rowText(0)), "Askingready");
  // The command has written behind the message, so the tag goes to the next row, still at column
  // 56. The output collected for the step follows below it.
  EXPECT_EQ(printable(terminal.rowText(1)), spaces(56) + ok);
  EXPECT_EQ(printable(terminal.rowText(2)), "typed") << "what the command read";
  EXPECT_EQ(run.exitCode, 0);
}

// --- The running indicator ---------------------------------------------------------------

/// The tests' build of the host, its steps taking three seconds as it shows them, running a
/// command that waits until the test lets it end, on a terminal as a user's is.
class RunningIndicator : public ::testing::Test {
protected:
  // The command ends only when the file `go` appears, so a test must call letEnd() before
  // finish(). The fixed time of 3000 ms shows as "3s" in the indicator and as "(3.0 s)" behind the
  // message.
  testing_support::TerminalSession start(const std::string& message, unsigned short width = columns,
                                         const std::string& terminalName = "xterm") {
    return testing_support::TerminalSession(
        fixedClockHostFile, withShippedModule({"run", message, "--", commandFile, "wait-for-file", go}), width, rows,
        {"TERM=" + terminalName, stepTimeVariable(3000)}, testing_support::TerminalMode::Interactive);
  }
  /// Lets the command end.
  void letEnd() { goFile = std::make_unique<TemporaryFile>("go", ""); }

  // Has to be the same path that letEnd() creates under the name "go", or the command would wait
  // on.
  const std::string go = scratchFolder() + "go";
  // Held by the fixture so that the file outlives letEnd() and is still there when the command
  // looks for it.
  std::unique_ptr<TemporaryFile> goFile;
};

TEST_F(RunningIndicator, ShowsTheTimeSoFarInTheTagsCellsUntilTheTagTakesThem) {
  testing_support::TerminalSession session = start("Waiting");
  // The indicator's cells and the cursor's way back behind the message come in writes of
  // their own: the screen is read once both have come.
  ASSERT_TRUE(session.waitUntil([](const std::string& output) {
    VirtualTerminal screen(columns, rows);
    screen.feed(output);
    return printable(screen.rowText(0)).find("[  3s  ]") != std::string::npos && screen.cursorColumn() == 7;
  })) << "the indicator was not drawn, or the cursor does not stay behind the message: "
      << session.output();
  VirtualTerminal midStep(columns, rows);
  midStep.feed(session.output());
  EXPECT_EQ(printable(midStep.rowText(0)), "Waiting" + spaces(49) + "[  3s  ]");

  letEnd();
  const testing_support::TerminalRun run = session.finish();
  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);
  // The time takes eight columns more, so the text ends at 15 and 41 spaces lead to the tag at 56,
  // over the indicator's cells.
  EXPECT_EQ(printable(terminal.rowText(0)), "Waiting (3.0 s)" + spaces(41) + ok);
  EXPECT_EQ(terminal.foreground(0, 56), VirtualTerminal::palette(10));
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(RunningIndicator, IsClearedWhenTheTimeSendsTheTagToTheNextRow) {
  // The 44 columns leave room for the indicator, but with " (3.0 s)" the text reaches 52, too far
  // for a tag beside it.
  const std::string message(44, 'm');
  testing_support::TerminalSession session = start(message);
  // The indicator must have been drawn before the command ends, or there would be nothing to clear
  // and the test would prove nothing.
  ASSERT_TRUE(session.waitFor("[  3s  ]"));
  letEnd();
  const testing_support::TerminalRun run = session.finish();

  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);
  // The row is compared whole, so an indicator left at column 56 would fail here.
  EXPECT_EQ(printable(terminal.rowText(0)), message + " (3.0 s)");
  EXPECT_EQ(printable(terminal.rowText(1)), spaces(56) + ok);
  EXPECT_EQ(run.exitCode, 0);
}

struct UndrawnCase {
  const char* name;
  std::string message;
  unsigned short width;
  std::string terminalName;
};

void PrintTo(const UndrawnCase& c, std::ostream* out) { *out << c.name; }

// Takes start() and letEnd() from the fixture above and adds the parameter.
class NoRunningIndicator : public RunningIndicator, public ::testing::WithParamInterface<UndrawnCase> {};

TEST_P(NoRunningIndicator, IsDrawnWhereTheRowLeavesNoRoomOrTheTerminalTakesNoCursorMoves) {
  testing_support::TerminalSession session = start(GetParam().message, GetParam().width, GetParam().terminalName);
  // Long enough for the indicator to have shown, had it been drawn.
  testing_support::runProgram(commandFile, {"wait", "600"});
  letEnd();
  const testing_support::TerminalRun run = session.finish();

  // The time behind the message is written "3.0 s", so "3s" can come only from the indicator.
  EXPECT_EQ(run.output.find("3s"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("(3.0 s)"), std::string::npos) << run.output;
  EXPECT_EQ(run.exitCode, 0);
}

// Each case misses one condition: a message of 49 columns where 48 is the limit, a width of 63
// where the tag's cells end at 64, and a terminal type without cursor moves.
INSTANTIATE_TEST_SUITE_P(Cases, NoRunningIndicator,
                         ::testing::Values(UndrawnCase{"MessagePastColumn48", std::string(49, 'm'), columns, "xterm"},
                                           UndrawnCase{"TerminalNarrowerThan64Columns", "Waiting", 63, "xterm"},
                                           UndrawnCase{"DumbTerminal", "Waiting", columns, "dumb"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
