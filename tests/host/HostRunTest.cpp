// "nuv_host run": the shipped host runs nuv_test_command between a message and its result,
// its standard output on a file.
#include "HostProcess.h"
#include "Sanitizers.h"
#include "TestCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace host_testing;

// Builds the arguments in the order the host expects: "run", its options, the message, "--", then
// the command. For example {"--show-output"}, "Echo" and {"echo-input"} give: run --show-output
// Echo -- commandFile echo-input. The options are taken by value, so the caller's list is
// unchanged.
Arguments runCommand(Arguments options, const std::string& message, const Arguments& command) {
  options.insert(options.begin(), "run");
  options.push_back(message);
  options.push_back("--");
  options.push_back(commandFile);
  options.insert(options.end(), command.begin(), command.end());
  return options;
}

/// The name reports give the command.
const std::string& commandName() { return commandFile; }

// --- How the command ends -------------------------------------------------------------------

struct OutcomeCase {
  const char* name;
  Arguments command;
  // The status of the command, which the host must return as its own.
  int status;
  std::string output;  ///< The whole file text.
  std::string report;  ///< After "nuv_host: " and the command's name; empty for none.
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class RunOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(RunOutcome, ShowsTheResultBesideTheMessageAndExitsWithTheCommandsStatus) {
  const HostRun run = runHost(runCommand({}, "Step", GetParam().command));

  // Unlike a replayed event, the message of a run has no line feed before it, so the expected text
  // starts with the message itself.
  EXPECT_EQ(run.output, GetParam().output);
  // A success must leave the error stream empty; a failure gives exactly one line that names the
  // command.
  EXPECT_EQ(run.errors, GetParam().report.empty() ? "" : "nuv_host: " + commandName() + GetParam().report + "\n");
  EXPECT_EQ(run.exitCode, GetParam().status);
}

/// The row of the message "Step", up to its tag.
const std::string stepRow = "Step" + spaces(52);

// The output of the command is hidden after a success and shown below the tag after a failure,
// with a line feed added where the last line lacks one. The line of 100000 characters exceeds the
// 65536 bytes a Linux pipe holds by default, so a host that read only after the command's end
// would wait forever. The literal before "d" is split because d is a hex digit and would join the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOutcome,
    ::testing::Values(
        OutcomeCase{"SucceedsSilently", {"write-lines", "2", "10", "0"}, 0, stepRow + ok + "\n", ""},
        OutcomeCase{"FailsWithItsStatus", {"exit", "3"}, 3, stepRow + fail + "\n", " exited with status 3"},
        OutcomeCase{"FailsWithTheHighestStatus", {"exit", "255"}, 255, stepRow + fail + "\n", " exited with status 255"},
        OutcomeCase{"FailsWithOutputOfBothStreamsInOrder", {"write-both"}, 1,
                    stepRow + fail + "\nout 1\nerr 2\nout 3\nerr 4\n", " exited with status 1"},
        OutcomeCase{"FailsShowingControlsAndInvalidUtf8Safely", {"write-controls"}, 1,
                    stepRow + fail + "\na\xE2\x90\x9B[2Jb" + replacement + "c\xE2\x90\x80" "d\ne\xE2\x90\x8D\n",
                    " exited with status 1"},
        OutcomeCase{"FailsWithALineLongerThanAPipeHolds", {"write-unended", "100000", "1"}, 1,
                    stepRow + fail + "\n" + test_command::lineText(0, 100000) + "\n", " exited with status 1"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Run, ShowsTheOutputOfASuccessWhenAsked) {
  // The same kind of command as in SucceedsSilently, with status 0; only --show-output makes its
  // lines appear.
  const HostRun run = runHost(runCommand({"--show-output"}, "Listing", {"write-lines", "3", "8", "0"}));

  EXPECT_EQ(run.output, "Listing" + spaces(49) + ok + "\n" + test_command::lineText(0, 8) + "\n" +
                            test_command::lineText(1, 8) + "\n" + test_command::lineText(2, 8) + "\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Run, PassesStandardInputOn) {
  // The command's output would stay hidden after a success, so the option is needed to see what it
  // read.
  const HostRun run = runHost(runCommand({"--show-output"}, "Echo", {"echo-input"}), "first\nsecond\n");

  EXPECT_EQ(run.output, "Echo" + spaces(52) + ok + "\nfirst\nsecond\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Run, LogsTheMessageAtTheLevelAskedAndShowsItsControlsSafely) {
  const HostRun run = runHost(runCommand({"--level", "error"}, "a\x1B[2Jb\x07", {"exit", "0"}));

  // The level leaves no trace in the file text. Each control character takes one column, so the
  // message is 7 wide and 49 spaces follow.
  EXPECT_EQ(run.output, "a\xE2\x90\x9B[2Jb\xE2\x90\x87" + spaces(49) + ok + "\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Run, ALongMessageHasItsTagOnTheNextRow) {
  const std::string message(60, 'm');
  const HostRun run = runHost(runCommand({}, message, {"exit", "0"}));

  EXPECT_EQ(run.output, message + "\n" + spaces(56) + ok + "\n");
}

TEST(Run, HandsEveryArgumentOnAsItIs) {
  // Windows passes a command line as one string, so spaces, quotes, backslashes before a quote or
  // at the end, and an empty argument survive only if quoted correctly. The last two check that
  // the host takes nothing after its own "--" as an option or a separator.
  const Arguments arguments{"a b", "say \"hi\"", "back\\", "back\\\\\"quote", "", "tab\tin", "caf\xC3\xA9", "-x", "--"};
  Arguments command{"print-arguments"};
  command.insert(command.end(), arguments.begin(), arguments.end());

  const HostRun run = runHost(runCommand({"--show-output"}, "Arguments", command));

  // One row for each argument, so the empty one appears as an empty row. The tab stays a tab.
  EXPECT_EQ(run.output, "Arguments" + spaces(47) + ok +
                            "\na b\nsay \"hi\"\nback\\\nback\\\\\"quote\n\ntab\tin\ncaf\xC3\xA9\n-x\n--\n");
  EXPECT_EQ(run.exitCode, 0);
}

// --- Output of any size -------------------------------------------------------------------

TEST(Run, ShowsEveryByteOfAHundredMebibytesOfOutputWithoutHoldingIt) {
  constexpr std::size_t lines = 100;
  // With its line feed each line is exactly one mebibyte.
  constexpr std::size_t lineLength = (1 << 20) - 1;
  testing_support::ChildOptions options;
  // Sanitizers such as AddressSanitizer reserve far more address space than this limit, so a
  // sanitized host could not even start under it.
  if (!testing_support::sanitized)
    options.addressSpaceLimit = 256ull << 20; // Far less than the output would take held in memory.

  const HostRun run = runHost(runCommand({}, "Big", {"write-lines", std::to_string(lines), std::to_string(lineLength), "1"}),
                              "", options);

  std::string expected = "Big" + spaces(53) + fail;
  // Room for every line with its line feed; the extra 100 bytes cover the first row of 64 and the
  // last "\n".
  expected.reserve(lines * (lineLength + 1) + 100);
  for (std::size_t i = 0; i < lines; ++i)
    expected += "\n" + test_command::lineText(i, lineLength);
  expected += "\n";
  EXPECT_TRUE(run.output == expected) << "output of " << run.output.size() << " bytes, " << expected.size()
                                      << " expected";
  EXPECT_EQ(run.errors, "nuv_host: " + commandName() + " exited with status 1\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(Run, ShowsALineLongerThanAPartInPartsLosingNothing) {
  // Three whole parts of one mebibyte and 5 bytes left over, so the last row is a short one.
  const std::size_t length = 3 * (1 << 20) + 5;
  const HostRun run = runHost(runCommand({}, "Unended", {"write-unended", std::to_string(length), "1"}));

  const std::string line = test_command::lineText(0, length);
  const std::size_t part = 1 << 20;
  // A line feed follows each part, so the command's one line appears as four rows, and the rows
  // joined give back the whole line.
  EXPECT_TRUE(run.output == "Unended" + spaces(49) + fail + "\n" + line.substr(0, part) + "\n" +
                                line.substr(part, part) + "\n" + line.substr(2 * part, part) + "\n" +
                                line.substr(3 * part) + "\n")
      << "output of " << run.output.size() << " bytes";
}

TEST(Run, ShowsNoEmptyRowForALineEndAtTheEndOfAPart) {
  // The "\r" of each "\r\n" comes just after a whole part, its "\n" in the next read.
  const std::size_t part = 1 << 20;
  const HostRun run = runHost(runCommand({}, "Crlf", {"write-crlf-lines", "2", std::to_string(part), "1"}));

  // Three line ends are right: one after the tag and one after each line. Treating the late "\r\n"
  // as a line of its own would add empty rows, which the count in the failure message reveals.
  EXPECT_TRUE(run.output == "Crlf" + spaces(52) + fail + "\n" + test_command::lineText(0, part) + "\n" +
                                test_command::lineText(1, part) + "\n")
      << "output of " << run.output.size() << " bytes, " << std::count(run.output.begin(), run.output.end(), '\n')
      << " line ends";
}

// --- Commands that never ran -----------------------------------------------------------------

TEST(Run, ACommandNotFoundFailsWithStatus127) {
  const std::string missing = testsFolder + "no such command";
  const HostRun run = runHost({"run", "Missing", "--", missing, "x"});

  // The message and a fail tag are shown although no command ever started.
  EXPECT_EQ(run.output, "Missing" + spaces(49) + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: " + missing + ": command not found\n");
  EXPECT_EQ(run.exitCode, 127);

  // A bare name without a folder, in contrast to the full path above; both must give the same
  // report and status.
  const HostRun searched = runHost({"run", "Missing", "--", "nuv-no-such-command-anywhere"});
  EXPECT_EQ(searched.errors, "nuv_host: nuv-no-such-command-anywhere: command not found\n");
  EXPECT_EQ(searched.exitCode, 127);

  // An empty name is reported the same way, which leaves nothing between the two colons.
  const HostRun unnamed = runHost({"run", "Missing", "--", ""});
  EXPECT_EQ(unnamed.errors, "nuv_host: : command not found\n");
  EXPECT_EQ(unnamed.exitCode, 127);
}

TEST(Run, AFileThatIsNoProgramFailsWithStatus126) {
  const TemporaryFile text("not a program.txt", "just text\n");
  const HostRun run = runHost({"run", "Not a program", "--", text.path});

  EXPECT_EQ(run.output, "Not a program" + spaces(43) + fail + "\n");
  const std::string start = "nuv_host: cannot run " + text.path + ": ";
  EXPECT_EQ(run.errors.rfind(start, 0), 0u) << run.errors;
  EXPECT_GT(run.errors.size(), start.size() + 1) << "no reason given";
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
  // Windows has system messages with a placeholder such as %1 for the file name, which must not
  // reach the report unfilled.
  EXPECT_EQ(run.errors.find('%'), std::string::npos) << "an insert of the system's message left: " << run.errors;
  // As in POSIX shells, 126 means found but not runnable and 127 not found.
  EXPECT_EQ(run.exitCode, 126);
}

TEST(Run, ACommandWhoseNameCouldDriveTheTerminalIsReportedEscaped) {
  const HostRun run = runHost({"run", "Escaped", "--", "no\x1B]2;x\x07"});

  // In reports the control characters become the plain text \x1b and \x07, so the terminal that
  // shows the error stream does not act on them.
  EXPECT_EQ(run.errors, "nuv_host: no\\x1b]2;x\\x07: command not found\n");
  EXPECT_EQ(run.exitCode, 127);
}

TEST(Run, IsNotTriedWhenStandardOutputCannotShowItsMessage) {
  testing_support::ChildOptions options;
  options.standardOutputFile = scratchFolder() + "read-only";
  // The host gets its standard output open for reading only, so writing the message fails.
  options.standardOutputReadOnly = true;

  // Had the failing command run, its status and its report would show.
  const HostRun run = runHost({"run", "Never", "--", commandFile, "write-both"}, "", options);

  // The command write-both would have ended with 1, and the report would have named it; 2 is the
  // host's own status for output it cannot use.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors.rfind("nuv_host: standard output: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
}

} // namespace
