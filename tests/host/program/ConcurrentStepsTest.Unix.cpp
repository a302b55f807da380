// Steps a shell script starts at once with "&" and "wait", all writing where the script's
// output goes: a file ("> log 2>&1"), a pipe ("2>&1 | cat"), a terminal read by a real
// terminal emulator. The slow step has the output's row first; the quick one and the failing
// one end their commands while it runs, and show their whole rows once it has ended. Files
// the commands create tell the script when each has come that far, so that nothing depends
// on how fast anything runs.
#include "HostProcess.h"
#include "PseudoTerminal.h"
#include "VirtualTerminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace host_testing;

/// The start of a script that lies in the scratch folder: `step TIME ARGUMENT...` runs the
/// tests' build of the host, the step taking TIME milliseconds as it shows them.
std::string scriptStart() {
  return "cd \"$(dirname \"$0\")\"\n"
         "rm -f a-started b-ran c-ran replayed-ran b-ended\n"
         "host='" + fixedClockHostFile + "'\nmodule='" + pluginFile + "'\ncommand='" + commandFile + "'\n" +
         R"(step() { time=$1; shift; NUV_TEST_STEP_TIME=$time "$host" --module "$module" "$@"; }
)";
}

/// Step A starts first and holds the row until the commands of B and C have ended.
const std::string threeSteps = R"(step 1500 run "Step A, slow" -- sh -c 'touch a-started && exec "$0" wait-for-file c-ran' "$command" &
"$command" wait-for-file a-started
step 10 run "Step B, quick" -- "$command" create-file b-ran 0 &
"$command" wait-for-file b-ran
step 10 run "Step C, fails" -- "$command" create-file c-ran 3 &
wait
echo "Done"
)";

const std::string rowOfA = "Step A, slow (1.5 s)" + spaces(36) + ok + "\n";
const std::string rowOfB = "Step B, quick" + spaces(43) + ok + "\n";
/// A function: the command's path is set up with the tests' other files.
std::string rowsOfC() {
  return "Step C, fails" + spaces(43) + fail + "\nnuv_host: " + commandFile + " exited with status 3\n";
}

/// B and C take the row in either order once A has let it go.
bool eachRowWhole(const std::string& shown, const std::string& before = "", const std::string& after = "Done\n") {
  return shown == before + rowOfA + rowOfB + rowsOfC() + after || shown == before + rowOfA + rowsOfC() + rowOfB + after;
}

class ConcurrentSteps : public ::testing::Test {
protected:
  /// Runs `command` with the script's path in $1.
  testing_support::ChildResult runShell(const std::string& command) {
    return testing_support::runProgram("/bin/sh", {"-c", command, "sh", script.path});
  }

  const TemporaryFile script{"concurrent.sh", scriptStart() + threeSteps};
};

TEST_F(ConcurrentSteps, IntoAFile) {
  const std::string log = scratchFolder() + "concurrent.log";

  const testing_support::ChildResult run = runShell("sh \"$1\" > '" + log + "' 2>&1");

  const std::string shown = readFile(log);
  EXPECT_TRUE(eachRowWhole(shown)) << shown;
  EXPECT_EQ(run.exitCode, 0);
}

TEST_F(ConcurrentSteps, ThroughAPipe) {
  const testing_support::ChildResult run = runShell("sh \"$1\" 2>&1 | cat");

  EXPECT_TRUE(eachRowWhole(run.standardOutput)) << run.standardOutput;
  EXPECT_EQ(run.exitCode, 0);
}

// The slow step's running indicator stands in its tag's cells while it has the row; the others
// draw none, and every tag stands beside its own message.
TEST_F(ConcurrentSteps, OnATerminal) {
  constexpr int columns = 100;
  constexpr int rows = 30;
  testing_support::TerminalSession session("/bin/sh", {script.path}, columns, rows, {"TERM=xterm"},
                                           testing_support::TerminalMode::Interactive);
  const testing_support::TerminalRun run = session.finish();
  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);

  std::string shown;
  for (int row = 0; row < terminal.cursorRow(); ++row)
    shown += printable(terminal.rowText(row)) + "\n";
  EXPECT_TRUE(eachRowWhole(shown)) << shown;
  EXPECT_EQ(terminal.cursorColumn(), 0);
  EXPECT_EQ(run.exitCode, 0);
}

// The command of a step is itself a script of steps at once: they write into the step's
// capture, whose row they take in turn, never waiting for the step that waits for them.
TEST_F(ConcurrentSteps, InsideAStep) {
  const TemporaryFile outer{"outer.sh", scriptStart() + "step 10 run --show-output \"Outer\" -- sh concurrent.sh\n"};
  const std::string log = scratchFolder() + "outer.log";

  const testing_support::ChildResult run = runShell("sh '" + outer.path + "' > '" + log + "' 2>&1");

  const std::string shown = readFile(log);
  EXPECT_TRUE(eachRowWhole(shown, "Outer" + spaces(51) + ok + "\n")) << shown;
  EXPECT_EQ(run.exitCode, 0);
}

// A step's command that writes to the step's own output by its path has no row to wait for:
// its step holds it until the command ends.
TEST_F(ConcurrentSteps, ACommandWritingWhereItsStepDoesDoesNotWaitForIt) {
  const std::string log = scratchFolder() + "nested.log";
  const TemporaryFile nested{"nested.sh", scriptStart() + R"(step 10 run --timeout 60 "Outer" -- sh -c 'NUV_TEST_STEP_TIME=10 "$0" --module "$1" run "Inner" -- "$2" exit 0 >> "$3"' "$host" "$module" "$command" "$1"
)"};

  const testing_support::ChildResult run = runShell("sh '" + nested.path + "' '" + log + "' >> '" + log + "' 2>&1");

  const std::string shown = readFile(log);
  EXPECT_NE(shown.find("\nInner" + spaces(51) + ok + "\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("timed out"), std::string::npos) << shown;
  EXPECT_EQ(run.exitCode, 0);
}

// A replay holds the row from its first event to its end; a step that starts meanwhile shows
// its row after it.
TEST_F(ConcurrentSteps, AStepWaitsForAReplay) {
  const std::string log = scratchFolder() + "replay.log";
  const TemporaryFile replaying{"replaying.sh", scriptStart() + R"({ echo "info Replaying"; "$command" wait-for-file replayed-ran; echo "result ok"; } | step 10 &
i=0; until grep -q Replaying "$1" || [ $i -ge 6000 ]; do sleep 0.01; i=$((i + 1)); done
step 10 run "Step, quick" -- "$command" create-file replayed-ran 0
wait
)"};

  const testing_support::ChildResult run = runShell("sh '" + replaying.path + "' '" + log + "' > '" + log + "' 2>&1");

  EXPECT_EQ(readFile(log), "Replaying" + spaces(47) + ok + "\nStep, quick" + spaces(45) + ok + "\n");
  EXPECT_EQ(run.exitCode, 0);
}

// A step that waits for the row still ends when told to: a signal leaves the row two seconds
// to come, then the step shows its row without it, failed.
TEST_F(ConcurrentSteps, AWaitingStepEndsOnASignal) {
  const std::string log = scratchFolder() + "signalled.log";
  const TemporaryFile signalled{"signalled.sh", scriptStart() + R"(step 10 run "Step A, holds the row" -- sh -c 'touch a-started && exec "$0" wait-for-file b-ended' "$command" &
"$command" wait-for-file a-started
NUV_TEST_STEP_TIME=10 "$host" --module "$module" run "Step B, signalled" -- "$command" create-file b-ran 0 &
b=$!
"$command" wait-for-file b-ran
kill -TERM $b
wait $b
echo "B ended with status $?"
touch b-ended
wait
)"};

  const testing_support::ChildResult run = runShell("sh '" + signalled.path + "' > '" + log + "' 2>&1");

  const std::string shown = readFile(log);
  EXPECT_NE(shown.find("\nStep B, signalled" + spaces(39) + fail + "\nnuv_host: " + commandFile +
                       " was stopped: the host got signal 15 (Terminated)\nB ended with status 143\n"),
            std::string::npos)
      << shown;
  EXPECT_EQ(run.exitCode, 0);
}

} // namespace
