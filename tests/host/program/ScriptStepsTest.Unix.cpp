// A shell script that runs the shipped nuv_host once per step, with lines of its own between
// the steps, a step that fails and a replay with a bad line, its output sent where a script's
// output goes: a file ("> log 2>&1"), a pipe ("2>&1 | cat"), a terminal read by a real
// terminal emulator. Each gets one row per message, tag, report and line, and no empty row.
#include "HostProcess.h"
#include "PseudoTerminal.h"
#include "VirtualTerminal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace host_testing;

/// The script, to lie in the scratch folder beside the events it replays; the test command
/// lies one folder up.
std::string stepsScript() {
  return "cd \"$(dirname \"$0\")\"\n"
         "host='" + hostFile + "'\n" + R"(echo "Steps of the build"
"$host" run --no-time "Configuring" -- ../nuv_test_command exit 0
echo "Configured"
"$host" run --no-time "Building" -- ../nuv_test_command write-both || echo "Building failed with status $?"
"$host" events.txt || echo "The replay ended with status $?"
"$host" run --no-time --level warning "Checking" -- ../nuv_test_command exit 0
echo "Done"
)";
}

const std::string events = "info Replaying\nbogus\nresult ok\n";

const std::string expectedText = R"(Steps of the build
Configuring                                             [  OK  ]
Configured
Building                                                [ FAIL ]
out 1
err 2
out 3
err 4
nuv_host: ../nuv_test_command exited with status 1
Building failed with status 1
Replaying                                               [  OK  ]
nuv_host: events.txt:2: unknown event word "bogus" (expected error, warning, info, debug or result)
The replay ended with status 1
Checking                                                [  OK  ]
Done
)";

class ScriptSteps : public ::testing::Test {
protected:
  /// Runs `command` with the script's path in $1.
  testing_support::ChildResult runShell(const std::string& command, const testing_support::ChildOptions& options = {}) {
    return testing_support::runProgram("/bin/sh", {"-c", command, "sh", script.path}, options);
  }

  const TemporaryFile eventsFile{"events.txt", events};
  const TemporaryFile script{"steps.sh", stepsScript()};
};

TEST_F(ScriptSteps, IntoAFileWithItsErrors) {
  const std::string log = scratchFolder() + "steps.log";

  const testing_support::ChildResult run = runShell("sh \"$1\" > '" + log + "' 2>&1");

  EXPECT_EQ(readFile(log), expectedText);
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(ScriptSteps, AppendedToAFile) {
  const std::string log = scratchFolder() + "appended.log";
  std::ofstream(fileSystemPath(log), std::ios::binary) << "An earlier run\n";

  runShell("sh \"$1\" >> '" + log + "' 2>&1");

  EXPECT_EQ(readFile(log), "An earlier run\n" + expectedText);
}

TEST_F(ScriptSteps, ThroughAPipeWithItsErrors) {
  const testing_support::ChildResult run = runShell("sh \"$1\" 2>&1 | cat");

  EXPECT_EQ(run.standardOutput, expectedText);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(ScriptSteps, OnATerminal) {
  constexpr int columns = 120;
  constexpr int rows = 40;
  testing_support::TerminalSession session("/bin/sh", {script.path}, columns, rows, {"TERM=xterm"},
                                           testing_support::TerminalMode::Interactive);
  const testing_support::TerminalRun run = session.finish();
  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);

  const std::vector<std::string> expected = rowsOfText(expectedText);
  for (std::size_t row = 0; row < expected.size(); ++row)
    EXPECT_EQ(printable(terminal.rowText(static_cast<int>(row))), expected[row]) << "row " << row;
  EXPECT_EQ(terminal.cursorRow(), static_cast<int>(expected.size()));
  EXPECT_EQ(terminal.cursorColumn(), 0);
  EXPECT_EQ(run.exitCode, 0);
}

// Every common tool is silent when its reader has gone, and a shell sees the status of a
// process that SIGPIPE ended. The reader takes the first row and closes the pipe; only then
// does the host get the line whose message it can no longer write, so that nothing depends
// on how fast either runs.
TEST_F(ScriptSteps, AReaderThatLeavesEndsTheHostQuietly) {
  const std::string errors = scratchFolder() + "replay errors";
  const std::string status = scratchFolder() + "replay status";
  const std::string left = scratchFolder() + "reader left";
  const testing_support::ChildResult run = runShell(
      "{ printf 'info first\\nresult ok\\ninfo second\\n'; i=0; until [ -e '" + left + "' ] || [ $i -ge 6000 ]; "
      "do sleep 0.01; i=$((i + 1)); done; printf 'info third\\n'; } | { '" + hostFile + "' 2>'" + errors +
      "'; echo $? >'" + status + "'; } | { head -n 1; exec <&-; touch '" + left + "'; }");

  EXPECT_EQ(run.standardOutput, "first" + spaces(51) + ok + "\n");
  EXPECT_EQ(readFile(errors), "");
  EXPECT_EQ(readFile(status), "141\n");
}

} // namespace
