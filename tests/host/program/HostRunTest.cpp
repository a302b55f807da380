// "nuv_host run": the shipped host runs nuv_test_command between a message and its result,
// its standard output on a file.
#include "HostProcess.h"
#include "Sanitizers.h"
#include "TestCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace host_testing;

/// "run" with the options, the message and nuv_test_command with its arguments. Without the
/// time the step took, unless asked for: a slow machine would show it.
Arguments runCommand(Arguments options, const std::string& message, const Arguments& command, bool timed = false) {
  if (!timed)
    options.insert(options.begin(), "--no-time");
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
  int status;
  std::string output;  ///< The whole file text.
  std::string report;  ///< After "nuv_host: " and the command's name; empty for none.
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class RunOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(RunOutcome, ShowsTheResultBesideTheMessageAndExitsWithTheCommandsStatus) {
  const HostRun run = runHost(runCommand({}, "Step", GetParam().command));

  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(run.errors, GetParam().report.empty() ? "" : "nuv_host: " + commandName() + GetParam().report + "\n");
  EXPECT_EQ(run.exitCode, GetParam().status);
}

/// The row of the message "Step", up to its tag.
const std::string stepRow = "Step" + spaces(52);
/// ESC as the console shows it.
const std::string visibleEscape = "\xE2\x90\x9B";
/// The byte 0xFF of output that is not UTF-8, as the host shows it: U+FFFD on POSIX, on Windows
/// as the OEM code page has it where there is no console (U+00A0 in 437, 850 and most others).
const std::string shownByteFF = sizeof(wchar_t) == 2 ? "\xC2\xA0" : replacement;

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOutcome,
    ::testing::Values(
        OutcomeCase{"SucceedsSilently", {"write-lines", "2", "10", "0"}, 0, stepRow + ok + "\n", ""},
        OutcomeCase{"FailsWithItsStatus", {"exit", "3"}, 3, stepRow + fail + "\n", " exited with status 3"},
        OutcomeCase{"FailsWithTheHighestStatus", {"exit", "255"}, 255, stepRow + fail + "\n", " exited with status 255"},
        OutcomeCase{"FailsWithOutputOfBothStreamsInOrder", {"write-both"}, 1,
                    stepRow + fail + "\nout 1\nerr 2\nout 3\nerr 4\n", " exited with status 1"},
        OutcomeCase{"FailsShowingControlsAndInvalidUtf8Safely", {"write-controls"}, 1,
                    stepRow + fail + "\na\xE2\x90\x9B[2Jb" + shownByteFF + "c\xE2\x90\x80" "d\ne\n",
                    " exited with status 1"},
        OutcomeCase{"FailsWithALineLongerThanAPipeHolds", {"write-unended", "100000", "1"}, 1,
                    stepRow + fail + "\n" + test_command::lineText(0, 100000) + "\n", " exited with status 1"},
        OutcomeCase{"FailsShowingItsTextWithoutColoursAndOtherSequencesSafely", {"write-colours"}, 1,
                    stepRow + fail + "\nred bold " + visibleEscape + "]2;title\xE2\x90\x87 " + visibleEscape + "[2J " +
                        visibleEscape + "[?25l " + visibleEscape + "[>4;2m end\n",
                    " exited with status 1"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Run, ShowsTheOutputOfASuccessWhenAsked) {
  const HostRun run = runHost(runCommand({"--show-output"}, "Listing", {"write-lines", "3", "8", "0"}));

  EXPECT_EQ(run.output, "Listing" + spaces(49) + ok + "\n" + test_command::lineText(0, 8) + "\n" +
                            test_command::lineText(1, 8) + "\n" + test_command::lineText(2, 8) + "\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Run, PassesStandardInputOn) {
  const HostRun run = runHost(runCommand({"--show-output"}, "Echo", {"echo-input"}), "first\nsecond\n");

  EXPECT_EQ(run.output, "Echo" + spaces(52) + ok + "\nfirst\nsecond\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Run, LogsTheMessageAtTheLevelAskedAndShowsItsControlsSafely) {
  const HostRun run = runHost(runCommand({"--level", "error"}, "a\x1B[2Jb\x07", {"exit", "0"}));

  EXPECT_EQ(run.output, "a\xE2\x90\x9B[2Jb\xE2\x90\x87" + spaces(49) + ok + "\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(Run, ALongMessageHasItsTagOnTheNextRow) {
  const std::string message(60, 'm');
  const HostRun run = runHost(runCommand({}, message, {"exit", "0"}));

  EXPECT_EQ(run.output, message + "\n" + spaces(56) + ok + "\n");
}

TEST(Run, HandsEveryArgumentOnAsItIs) {
  const Arguments arguments{"a b", "say \"hi\"", "back\\", "back\\\\\"quote", "", "tab\tin", "caf\xC3\xA9", "-x", "--"};
  Arguments command{"print-arguments"};
  command.insert(command.end(), arguments.begin(), arguments.end());

  const HostRun run = runHost(runCommand({"--show-output"}, "Arguments", command));

  EXPECT_EQ(run.output, "Arguments" + spaces(47) + ok +
                            "\na b\nsay \"hi\"\nback\\\nback\\\\\"quote\n\ntab\tin\ncaf\xC3\xA9\n-x\n--\n");
  EXPECT_EQ(run.exitCode, 0);
}

// --- Output of any size -------------------------------------------------------------------

/// Lines of write-lines, one a row, each after a row break.
std::string shownLines(std::size_t first, std::size_t end, std::size_t length) {
  std::string shown;
  shown.reserve((end - first) * (length + 1));
  for (std::size_t i = first; i < end; ++i)
    shown += "\n" + test_command::lineText(i, length);
  return shown;
}

std::string leftOut(std::size_t lines, std::size_t bytes) {
  return "\n... " + std::to_string(lines) + " lines (" + std::to_string(bytes) + " bytes) left out ...";
}

struct KeptCase {
  const char* name;
  Arguments options;
  std::string shown; ///< After the step's row.
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class MoreOutputThanTheAddressSpace : public ::testing::TestWithParam<KeptCase> {};

// 32 lines of a MiB each: the first MiB is line 0, the last 16 MiB are lines 16 to 31.
TEST_P(MoreOutputThanTheAddressSpace, IsReadWithoutHoldingItAndKeptAsAsked) {
  constexpr std::size_t lineLength = (1 << 20) - 1;
  testing_support::ChildOptions options;
  if (!testing_support::sanitized)
    options.addressSpaceLimit = 24ull << 20; // A few MiB above what the host needs.

  const HostRun run =
      runHost(runCommand(GetParam().options, "Big", {"write-lines", "32", std::to_string(lineLength), "1"}), "", options);

  const std::string expected = "Big" + spaces(53) + fail + GetParam().shown + "\n";
  EXPECT_TRUE(run.output == expected) << "output of " << run.output.size() << " bytes, " << expected.size()
                                      << " expected";
  EXPECT_EQ(run.errors, "nuv_host: " + commandName() + " exited with status 1\n");
  EXPECT_EQ(run.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoreOutputThanTheAddressSpace,
    ::testing::Values(KeptCase{"TheFirstAndTheLastByDefault", {},
                               shownLines(0, 1, (1 << 20) - 1) + leftOut(15, 15 << 20) +
                                   shownLines(16, 32, (1 << 20) - 1)},
                      KeptCase{"EveryByteWhenAskedToKeepThemAll", {"--keep-output", "32M"},
                               shownLines(0, 32, (1 << 20) - 1)}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The rules of what is kept are the step's own (tests/host/step); here the kept start and end
// read back from the spool's file, ten lines of ten bytes: "line 0 abc" to "line 9 abc".
TEST(Run, ShowsTheStartAndTheEndItKeptInWholeLinesAndSaysWhatItLeftOut) {
  const HostRun run = runHost(runCommand({"--keep-output", "39"}, "Kept", {"write-lines", "10", "9", "1"}));

  // A line cut at either end is left out whole.
  EXPECT_EQ(run.output, "Kept" + spaces(52) + fail + shownLines(0, 1, 9) + leftOut(7, 70) + shownLines(8, 10, 9) + "\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(Run, ShowsALineLongerThanAPartInPartsLosingNothing) {
  const std::size_t length = 3 * (1 << 20) + 5;
  const HostRun run = runHost(runCommand({}, "Unended", {"write-unended", std::to_string(length), "1"}));

  const std::string line = test_command::lineText(0, length);
  const std::size_t part = 1 << 20;
  EXPECT_TRUE(run.output == "Unended" + spaces(49) + fail + "\n" + line.substr(0, part) + "\n" +
                                line.substr(part, part) + "\n" + line.substr(2 * part, part) + "\n" +
                                line.substr(3 * part) + "\n")
      << "output of " << run.output.size() << " bytes";
}

TEST(Run, ShowsNoEmptyRowForALineEndAtTheEndOfAPart) {
  // The "\r" of each "\r\n" comes just after a whole part, its "\n" in the next read.
  const std::size_t part = 1 << 20;
  const HostRun run = runHost(runCommand({}, "Crlf", {"write-crlf-lines", "2", std::to_string(part), "1"}));

  EXPECT_TRUE(run.output == "Crlf" + spaces(52) + fail + "\n" + test_command::lineText(0, part) + "\n" +
                                test_command::lineText(1, part) + "\n")
      << "output of " << run.output.size() << " bytes, " << std::count(run.output.begin(), run.output.end(), '\n')
      << " line ends";
}

// --- The time a step took ----------------------------------------------------------------

struct TimeCase {
  const char* name;
  long milliseconds;
  Arguments options;
  std::string message;
  std::string row; ///< What the file holds.
};

void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class StepTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(StepTime, StandsBehindTheMessageAndTheTagFollowsWhereItEnds) {
  const HostRun run =
      runHostWithStepTime(GetParam().milliseconds, runCommand(GetParam().options, GetParam().message, {"exit", "0"}, true));

  EXPECT_EQ(run.output, GetParam().row);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

const std::string messageOf44(44, 'm');

INSTANTIATE_TEST_SUITE_P(
    Cases, StepTime,
    ::testing::Values(
        TimeCase{"NoneUnderASecond", 999, {}, "Step", "Step" + spaces(52) + ok + "\n"},
        TimeCase{"TenthsOfASecond", 1300, {}, "Step", "Step (1.3 s)" + spaces(44) + ok + "\n"},
        TimeCase{"Seconds", 14000, {}, "Step", "Step (14 s)" + spaces(45) + ok + "\n"},
        TimeCase{"Minutes", 125000, {}, "Step", "Step (2 min 05 s)" + spaces(39) + ok + "\n"},
        TimeCase{"Hours", 3720000, {}, "Step", "Step (1 h 02 min)" + spaces(39) + ok + "\n"},
        TimeCase{"SendingTheTagToTheNextRow", 1300, {}, messageOf44,
                 messageOf44 + " (1.3 s)\n" + spaces(56) + ok + "\n"},
        TimeCase{"LeftOutWhenAsked", 14000, {"--no-time"}, "Step", "Step" + spaces(52) + ok + "\n"}),
    [](const auto& instance) { return std::string(instance.param.name); });

/// The step's bytes into a file or a pipe, with the time it shows fixed: no carriage return,
/// no cursor sequence and no indicator, however long the command runs.
void expectPlainRow(const std::string& bytes) {
  EXPECT_EQ(bytes, "Waiting (3.0 s)" + spaces(41) + ok + "\n");
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_EQ(bytes.find('\x1B'), std::string::npos);
}

TEST(Run, WritesNoIndicatorIntoAFile) {
  expectPlainRow(runHostWithStepTime(3000, runCommand({}, "Waiting", {"wait", "600"}, true)).output);
}

TEST(Run, WritesNoIndicatorIntoAPipe) {
  testing_support::ChildOptions options;
  options.environment.push_back(stepTimeVariable(3000));
  options.workingDirectory = testsFolder;
  const testing_support::ChildResult run = testing_support::runProgram(
      fixedClockHostFile, withShippedModule(runCommand({}, "Waiting", {"wait", "600"}, true)), options);

  expectPlainRow(run.standardOutput);
  EXPECT_EQ(run.exitCode, 0);
}

// --- Ending the command -----------------------------------------------------------------

/// The process ids a command wrote to its file, one a line.
std::vector<std::string> processIds(const std::string& path) {
  std::vector<std::string> ids;
  std::istringstream lines(readFile(path));
  for (std::string id; std::getline(lines, id);)
    ids.push_back(id);
  return ids;
}

struct TimeoutCase {
  const char* name;
  std::string command;
  std::size_t processes; ///< How many process ids it writes.
};

void PrintTo(const TimeoutCase& c, std::ostream* out) { *out << c.name; }

class RunTimedOut : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(RunTimedOut, EndsTheCommandAndWhatItStartedAndExitsWith124) {
  const std::string pidFile = scratchFolder() + "timed out pids";
  // Long enough for the command to start what it starts and write their ids, also on a
  // loaded machine and under Wine, before it is ended.
  const HostRun run = runHost(runCommand({"--timeout", "2"}, "Step", {GetParam().command, pidFile}));

  EXPECT_EQ(run.output, stepRow + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: " + commandName() + " timed out after 2 s\n");
  EXPECT_EQ(run.exitCode, 124);
  const std::vector<std::string> ids = processIds(pidFile);
  ASSERT_EQ(ids.size(), GetParam().processes);
  for (const std::string& id : ids)
    EXPECT_TRUE(isGone(id)) << "process " << id << " is still there";
}

// What a process shows: its whole group ended at the limit. The grace before the kill, and the
// limit's other rules, are the step's own (tests/host/step); a command that ignores the request
// to end is ended after the grace in HostRunTest.Unix.cpp.
INSTANTIATE_TEST_SUITE_P(Cases, RunTimedOut, ::testing::Values(TimeoutCase{"ACommandThatLeavesAChild", "leave-child", 2}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(Run, StopsReadingSoonAfterTheCommandWhenAProcessItStartedHoldsTheOutput) {
  const std::string pidFile = scratchFolder() + "holding pid";
  const HostRun run = runHost(runCommand({}, "Step", {"hold-output", pidFile}));

  EXPECT_EQ(run.output, stepRow + ok + "\n");
  EXPECT_EQ(run.errors, "nuv_host: a process that " + commandName() +
                            " started still holds its output; the step ended without it\n");
  EXPECT_EQ(run.exitCode, 0);
  for (const std::string& id : processIds(pidFile))
    testing_support::runProgram(commandFile, {"end-process", id});
}

// --- Commands that never ran -----------------------------------------------------------------

TEST(Run, ACommandNotFoundFailsWithStatus127) {
  const std::string missing = testsFolder + "no such command";
  const HostRun run = runHost({"run", "--no-time", "Missing", "--", missing, "x"});

  EXPECT_EQ(run.output, "Missing" + spaces(49) + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: " + missing + ": command not found\n");
  EXPECT_EQ(run.exitCode, 127);

  const HostRun searched = runHost({"run", "Missing", "--", "nuv-no-such-command-anywhere"});
  EXPECT_EQ(searched.errors, "nuv_host: nuv-no-such-command-anywhere: command not found\n");
  EXPECT_EQ(searched.exitCode, 127);

  const HostRun unnamed = runHost({"run", "Missing", "--", ""});
  EXPECT_EQ(unnamed.errors, "nuv_host: : command not found\n");
  EXPECT_EQ(unnamed.exitCode, 127);
}

TEST(Run, AFileThatIsNoProgramFailsWithStatus126) {
  const TemporaryFile text("not a program.txt", "just text\n");
  const HostRun run = runHost({"run", "--no-time", "Not a program", "--", text.path});

  EXPECT_EQ(run.output, "Not a program" + spaces(43) + fail + "\n");
  const std::string start = "nuv_host: cannot run " + text.path + ": ";
  EXPECT_EQ(run.errors.rfind(start, 0), 0u) << run.errors;
  EXPECT_GT(run.errors.size(), start.size() + 1) << "no reason given";
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
  EXPECT_EQ(run.errors.find('%'), std::string::npos) << "an insert of the system's message left: " << run.errors;
  EXPECT_EQ(run.exitCode, 126);
}

/// A folder of the scratch folder, made for the test and removed at its end.
class ScratchSubfolder {
public:
  explicit ScratchSubfolder(const std::string& name) : path(scratchFolder() + name) {
    std::filesystem::create_directories(fileSystemPath(path));
  }
  ~ScratchSubfolder() { std::filesystem::remove_all(fileSystemPath(path)); }
  ScratchSubfolder(const ScratchSubfolder&) = delete;
  ScratchSubfolder& operator=(const ScratchSubfolder&) = delete;

  const std::string path;
};

TEST(Run, AFolderIsNoProgram) {
  // As bash has it: a folder named is one that cannot be run, 126; found by its name alone, it
  // is passed over, as if not there, 127. Windows tries the extensions before the name.
  const ScratchSubfolder folders("folders on the path");
  const ScratchSubfolder named("folders on the path/nuv-a-folder");
  const ScratchSubfolder namedAsAProgram("folders on the path/args.exe");
  testing_support::ChildOptions onThePath;
  onThePath.environment = {"PATH=" + folders.path};

  for (const std::string& folder : {named.path, namedAsAProgram.path, named.path + "/"}) {
    const HostRun run = runHost({"run", "--no-time", "Folder", "--", folder});
    EXPECT_EQ(run.output, "Folder" + spaces(50) + fail + "\n") << folder;
    EXPECT_EQ(run.errors, "nuv_host: cannot run " + folder + ": Is a directory\n");
    EXPECT_EQ(run.exitCode, 126) << folder;
  }
  for (const char* name : {"nuv-a-folder", "args.exe"}) {
    const HostRun run = runHost({"run", "--no-time", "Folder", "--", name}, "", onThePath);
    EXPECT_EQ(run.errors, "nuv_host: " + std::string(name) + ": command not found\n");
    EXPECT_EQ(run.exitCode, 127) << name;
  }
}

TEST(Run, ACommandWhoseNameCouldDriveTheTerminalIsReportedEscaped) {
  const HostRun run = runHost({"run", "Escaped", "--", "no\x1B]2;x\x07"});

  EXPECT_EQ(run.errors, "nuv_host: no\\x1b]2;x\\x07: command not found\n");
  EXPECT_EQ(run.exitCode, 127);
}

TEST(Run, IsNotTriedWhenStandardOutputCannotShowItsMessage) {
  testing_support::ChildOptions options;
  options.standardOutputFile = scratchFolder() + "read-only";
  options.standardOutputReadOnly = true;

  // Had the failing command run, its status and its report would show.
  const HostRun run = runHost({"run", "Never", "--", commandFile, "write-both"}, "", options);

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors.rfind("nuv_host: standard output: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
}

} // namespace
