// "nuv_host run" under what only POSIX has: signals that reach the host, a parent that
// leaves SIGCHLD ignored, standard output whose reader goes away, and a spool whose file
// system fills up.
#include "HostProcess.h"
#include "TestCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace host_testing;

const std::string stepRow = "Step" + spaces(52);

struct SignalCase {
  const char* name;
  int signal;
  bool ignoredByTheCommand; ///< So that it is ended after the grace.
  std::string words;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalToTheHost : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalToTheHost, GoesToTheCommandWhichIsEndedAndTheHostExitsAsTheSignalWould) {
  const std::string signal = std::to_string(GetParam().signal);
  Arguments command{"run", "--no-time", "Step", "--", commandFile, "signal-host", signal};
  if (GetParam().ignoredByTheCommand)
    command.push_back("ignore");

  const HostRun run = runHost(command);

  EXPECT_EQ(run.output, stepRow + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: " + commandFile + " was stopped: the host got signal " + signal + " (" +
                            GetParam().words + ")\n");
  EXPECT_EQ(run.exitCode, 128 + GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalToTheHost,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM, false, "Terminated"},
                                           SignalCase{"HangUp", SIGHUP, false, "Hangup"},
                                           SignalCase{"QuitIgnoredByTheCommand", SIGQUIT, true, "Quit"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(RunStartedWithSigchldIgnored, StillLearnsHowTheCommandEnded) {
  testing_support::ChildOptions options;
  options.ignoredSignals = {SIGCHLD};

  const HostRun ok = runHost({"run", "--no-time", "Step", "--", commandFile, "exit", "0"}, "", options);
  const HostRun failed = runHost({"run", "--no-time", "Step", "--", commandFile, "exit", "3"}, "", options);

  EXPECT_EQ(ok.output, stepRow + host_testing::ok + "\n");
  EXPECT_EQ(ok.errors, "");
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(failed.errors, "nuv_host: " + commandFile + " exited with status 3\n");
  EXPECT_EQ(failed.exitCode, 3);
}

TEST(RunWithStandardOutputGone, EndsTheCommand) {
  // The reader takes the first byte and goes once the command runs (a minute at most), which
  // would write on for twenty seconds, then exit with 7.
  const std::string pidFile = scratchFolder() + "writer pid";
  const testing_support::ChildResult run = testing_support::runProgram(
      "/bin/sh", {"-c",
                  "{ \"$0\" run Writing -- \"$1\" write-forever \"$2\"; echo \"host $?\" >&2; } | "
                  "{ head -c 1 > /dev/null; i=0; until [ -s \"$2\" ] || [ $i -ge 6000 ]; do sleep 0.01; "
                  "i=$((i + 1)); done; }",
                  hostFile, commandFile, pidFile});

  // Quiet, with the status of a writer that SIGPIPE ended, as for any reader that leaves.
  EXPECT_EQ(run.standardError, "host 141\n");
  const std::string writer = readFile(pidFile);
  ASSERT_FALSE(writer.empty());
  EXPECT_TRUE(isGone(writer.substr(0, writer.find('\n'))));
}

// --- Which file a command runs, as bash and dash run it ------------------------------------

/// A file in a folder on PATH: its path from the folders' folder, its bytes (a folder when
/// null), whether it may be run.
struct PathEntry {
  std::string path;
  const char* bytes;
  bool runnable = true;
};

struct ProgramCase {
  const char* name;
  std::vector<PathEntry> files;
  std::string command; ///< A name looked for in "first", then "second"; a path from the folders' folder.
  int exitCode;
  std::string errors;  ///< "FOLDERS" for the folders' folder.
  std::string shown = ""; ///< The output's rows after the step's, "FOLDERS" likewise.
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

std::string withFolders(std::string text, const std::string& folders) {
  for (std::size_t at; (at = text.find("FOLDERS")) != std::string::npos;)
    text.replace(at, 7, folders);
  return text;
}

class RunProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(RunProgram, IsTheFileTheShellsRunAndFailsAsTheyFail) {
  const std::string folders = scratchFolder() + "search " + GetParam().name + "/";
  for (const PathEntry& entry : GetParam().files) {
    const std::filesystem::path path = folders + entry.path;
    std::filesystem::create_directories(entry.bytes ? path.parent_path() : path);
    if (entry.bytes) {
      std::ofstream(path, std::ios::binary) << entry.bytes;
      std::filesystem::permissions(path, entry.runnable ? std::filesystem::perms(0755) : std::filesystem::perms(0644));
    }
  }
  const bool named = GetParam().command.find('/') == std::string::npos;
  const std::string command = named ? GetParam().command : folders + GetParam().command;
  testing_support::ChildOptions options;
  options.environment = {"PATH=" + folders + "first:" + folders + "second:/usr/bin:/bin"};

  const HostRun run = runHost({"run", "--no-time", "Step", "--", command, "a b", "c"}, "", options);

  EXPECT_EQ(run.output, stepRow + (GetParam().exitCode == 0 ? ok : fail) + "\n" + withFolders(GetParam().shown, folders));
  EXPECT_EQ(run.errors, withFolders(GetParam().errors, folders));
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  std::filesystem::remove_all(folders);
}

const char* const script = "#!/bin/sh\necho \"$0: $1, $2\"\nexit 5\n";
const char* const scriptWithoutItsInterpreter = "echo \"$0: $1, $2\"\nexit 7\n";

// Compared with bash 5.2 and dash 0.5.12, which agree on each but a file that cannot be run,
// found only through PATH (dash: 127), and dash's words for a folder ("Permission denied").
INSTANTIATE_TEST_SUITE_P(
    Cases, RunProgram,
    ::testing::Values(
        ProgramCase{"AScriptWithoutItsInterpreterLineRunsWithTheShell",
                    {{"second/nuv-script", scriptWithoutItsInterpreter}}, "nuv-script", 7,
                    "nuv_host: nuv-script exited with status 7\n", "FOLDERSsecond/nuv-script: a b, c\n"},
        ProgramCase{"AScriptWithoutItsInterpreterLineByItsPath", {{"first/nuv-script", scriptWithoutItsInterpreter}},
                    "first/nuv-script", 7, "nuv_host: FOLDERSfirst/nuv-script exited with status 7\n",
                    "FOLDERSfirst/nuv-script: a b, c\n"},
        ProgramCase{"ABinaryFileWithoutOne", {{"first/nuv-binary", "\x7F" "ELF\x01\x01\x01"}}, "nuv-binary", 126,
                    "nuv_host: cannot run nuv-binary: Exec format error\n"},
        ProgramCase{"AFolderBeforeTheProgramIsPassedOver", {{"first/nuv-script", nullptr}, {"second/nuv-script", script}},
                    "nuv-script", 5, "nuv_host: nuv-script exited with status 5\n",
                    "FOLDERSsecond/nuv-script: a b, c\n"},
        ProgramCase{"AFileThatCannotBeRunBeforeTheProgramIsPassedOver",
                    {{"first/nuv-script", script, false}, {"second/nuv-script", script}}, "nuv-script", 5,
                    "nuv_host: nuv-script exited with status 5\n", "FOLDERSsecond/nuv-script: a b, c\n"},
        ProgramCase{"OnlyAFileThatCannotBeRun", {{"second/nuv-script", script, false}}, "nuv-script", 126,
                    "nuv_host: cannot run nuv-script: Permission denied\n"},
        ProgramCase{"AFolderByItsPath", {{"first/nuv-script", nullptr}}, "first/nuv-script", 126,
                    "nuv_host: cannot run FOLDERSfirst/nuv-script: Is a directory\n"},
        ProgramCase{"OnlyAFolder", {{"first/nuv-script", nullptr}}, "nuv-script", 127,
                    "nuv_host: nuv-script: command not found\n"},
        ProgramCase{"AMissingInterpreter", {{"first/nuv-script", "#!/nuv/no/such/shell\n"}}, "nuv-script", 127,
                    "nuv_host: nuv-script: command not found\n"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// --- A spool whose file system fills up --------------------------------------------------

/// The rows the host showed after the step's, as lines.
std::vector<std::string> shownRows(const std::string& output) {
  std::vector<std::string> rows;
  std::istringstream lines(output.substr(output.find('\n', 1) + 1));
  for (std::string line; std::getline(lines, line);)
    rows.push_back(line);
  return rows;
}

/// A step whose spool is on a tmpfs of its own, in a private mount namespace, with as much room
/// as the test gives it.
class RunWithASpoolOnAFullFileSystem : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "mounting a file system for the spool needs root";
  }

  /// The rows shown after the step's, of a command writing `lines` lines of `length` bytes and
  /// a line end, then exiting with 1, with `room` KiB left on the spool's disk when it starts:
  /// it fills the rest first, and then runs without TMPDIR, so that what a sanitizer's runtime
  /// keeps there counts for nothing. The host tells that output was lost, and exits with 1.
  std::vector<std::string> rowsShown(std::size_t room, std::size_t lines, std::size_t length) {
    const std::string folder = scratchFolder() + "small disk";
    testing_support::ChildOptions options;
    options.standardOutputFile = scratchFolder() + "full spool output";
    options.workingDirectory = testsFolder;
    const std::string fillTheDisk = "free=$(df -k --output=avail \"$TMPDIR\" | tail -n 1) && fallocate -l $(((free - " +
                                    std::to_string(room) + ") * 1024)) \"$TMPDIR/filler\" && unset TMPDIR && exec \"$0\" \"$@\"";
    const testing_support::ChildResult run = testing_support::runProgram(
        "/usr/bin/unshare",
        {"-m", "/bin/sh", "-c",
         "mkdir -p \"$0\" && mount -t tmpfs -o size=16m nuv-spool \"$0\" && TMPDIR=\"$0\" exec \"$@\"", folder,
         hostFile, "run", "Step", "--", "/bin/sh", "-c", fillTheDisk, commandFile, "write-lines",
         std::to_string(lines), std::to_string(length), "1"},
        options);
    EXPECT_EQ(run.standardError,
              "nuv_host: some output of /bin/sh was lost: No space left on device\nnuv_host: /bin/sh exited with status 1\n");
    EXPECT_EQ(run.exitCode, 1);
    return shownRows(readFile(options.standardOutputFile));
  }
};

TEST_F(RunWithASpoolOnAFullFileSystem, ReadsOnAndKeepsTheStartAndTheEndInTheRoomItHas) {
  // 8 MiB in lines of 1 KiB, with room for 4 MiB of the spool.
  constexpr std::size_t lines = 8192;
  constexpr std::size_t length = 1023;
  const std::vector<std::string> rows = rowsShown(4096, lines, length);
  // The first MiB, what was left out, and the end as far as the rest of the disk held it.
  constexpr std::size_t startLines = 1024;
  ASSERT_GT(rows.size(), startLines + 1);
  for (std::size_t i = 0; i < startLines; ++i)
    ASSERT_EQ(rows[i], test_command::lineText(i, length)) << "row " << i;
  const std::size_t endLines = rows.size() - startLines - 1;
  const std::size_t leftOutLines = lines - startLines - endLines;
  EXPECT_GT(endLines, 1024u) << "less than a MiB of the end kept";
  EXPECT_EQ(rows[startLines], "... " + std::to_string(leftOutLines) + " lines (" +
                                  std::to_string(leftOutLines * (length + 1)) + " bytes) left out ...");
  for (std::size_t i = 0; i < endLines; ++i)
    ASSERT_EQ(rows[startLines + 1 + i], test_command::lineText(lines - endLines + i, length)) << "end row " << i;
}

TEST_F(RunWithASpoolOnAFullFileSystem, KeepsNoEndWhenTheDiskFillsJustPastTheStart) {
  // 4 MiB in lines of 100 bytes; behind the first MiB the disk has room for less of the end
  // than its least, 64 KiB.
  constexpr std::size_t lines = 40000;
  constexpr std::size_t length = 99;
  const std::vector<std::string> rows = rowsShown(1040, lines, length);
  // What was kept, in order from the start, the last line maybe cut; then what was not, and
  // nothing of the end.
  const auto leftOutRow = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
    return row.rfind("... ", 0) == 0 && row.find(" left out ...") != std::string::npos;
  });
  ASSERT_NE(leftOutRow, rows.end()) << "nothing left out";
  ASSERT_NE(leftOutRow, rows.begin()) << "nothing kept";
  ASSERT_EQ(leftOutRow + 1, rows.end()) << rows.end() - leftOutRow - 1 << " rows of the end shown";
  std::string output;
  for (std::size_t i = 0; i < lines; ++i)
    output += test_command::lineText(i, length) + "\n";
  std::string shown;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    shown += (i == 0 ? "" : "\n") + rows[i];
  ASSERT_EQ(output.compare(0, shown.size(), shown), 0) << "not the output's start";
  const std::size_t kept = shown.size() + (output[shown.size()] == '\n' ? 1 : 0);
  EXPECT_GE(kept, std::size_t{1} << 20);
  EXPECT_LT(kept, (std::size_t{1} << 20) + (std::size_t{64} << 10));
  const auto keptLines = static_cast<std::size_t>(std::count(output.begin(), output.begin() + kept, '\n'));
  EXPECT_EQ(rows.back(), "... " + std::to_string(lines - keptLines) + " lines (" + std::to_string(output.size() - kept) +
                             " bytes) left out ...");
}

} // namespace
