// "nuv_host run" on what real tools write when their colours are forced, with the sequences
// that clear a line after each colour, and on a line a tool redraws with carriage returns.
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace host_testing;

/// A folder of files the tools work on: a C file with a warning and an error, two texts that
/// differ, a folder and a program for ls to colour.
const std::string& toolFolder() {
  static const std::string folder = [] {
    const std::string path = scratchFolder() + "tools";
    std::filesystem::create_directories(fileSystemPath(path + "/folder"));
    std::ofstream(fileSystemPath(path + "/warn.c")) << "int main(void) { int unused = 0; return 0 }\n";
    std::ofstream(fileSystemPath(path + "/a.txt")) << "one\ntwo\nthree\n";
    std::ofstream(fileSystemPath(path + "/b.txt")) << "one\n2\nthree\nfour\n";
    std::ofstream(fileSystemPath(path + "/run.sh")) << "#!/bin/sh\n";
    std::filesystem::permissions(fileSystemPath(path + "/run.sh"), std::filesystem::perms::owner_all);
    return path;
  }();
  return folder;
}

bool installed(const std::string& program) {
  return testing_support::runProgram("/bin/sh", {"-c", "command -v " + program}).exitCode == 0;
}

/// The shell command run in the tools' folder as a step that shows its output.
HostRun runStep(const std::string& command) {
  return runHost({"run", "--no-time", "--show-output", "Tool", "--", "sh", "-c", "cd '" + toolFolder() + "' && " + command});
}

struct ToolCase {
  const char* name;
  const char* program;
  std::string coloured; ///< The command with its colours forced.
  std::string plain;    ///< The same without colours.
  std::string written;  ///< What the coloured command writes, which the step leaves out.
};

void PrintTo(const ToolCase& c, std::ostream* out) { *out << c.name; }

class ColouredTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ColouredTool, ShowsWhatItWritesWithoutColours) {
  if (!installed(GetParam().program))
    GTEST_SKIP() << GetParam().program << " is not installed";
  const testing_support::ChildResult written =
      testing_support::runProgram("/bin/sh", {"-c", "cd '" + toolFolder() + "' && (" + GetParam().coloured + ") 2>&1"});
  ASSERT_NE(written.standardOutput.find(GetParam().written), std::string::npos)
      << "the tool wrote no such sequence: " << written.standardOutput;

  const HostRun coloured = runStep(GetParam().coloured);
  const HostRun plain = runStep(GetParam().plain);

  EXPECT_GT(rowsOfText(plain.output).size(), 2u) << "the step shows what the tool wrote";
  EXPECT_EQ(coloured.output, plain.output);
  EXPECT_EQ(coloured.errors, plain.errors);
  EXPECT_EQ(coloured.exitCode, plain.exitCode);
}

const std::string colourThenClear = "m\x1B[K";

INSTANTIATE_TEST_SUITE_P(
    Cases, ColouredTool,
    ::testing::Values(
        ToolCase{"Gcc", "gcc", "gcc -fdiagnostics-color=always -Wall -c warn.c -o /dev/null",
                 "gcc -fdiagnostics-color=never -Wall -c warn.c -o /dev/null", colourThenClear},
        ToolCase{"Clang", "clang", "clang -fdiagnostics-color=always -Wall -c warn.c -o /dev/null",
                 "clang -fdiagnostics-color=never -Wall -c warn.c -o /dev/null", "\x1B[0m"},
        ToolCase{"Grep", "grep", "grep --color=always -n -e o -e t a.txt b.txt",
                 "grep --color=never -n -e o -e t a.txt b.txt", colourThenClear},
        ToolCase{"Ls", "ls", "ls --color=always -1 -F", "ls --color=never -1 -F", "\x1B[0m"},
        ToolCase{"Git", "git", "git -c color.ui=always diff --no-index --stat -p a.txt b.txt",
                 "git -c color.ui=never diff --no-index --stat -p a.txt b.txt", "\x1B[31m"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(RunOnARealTool, ShowsTheLineItRedrawsAsItLastStood) {
  if (!installed("dd"))
    GTEST_SKIP() << "dd is not installed";
  // dd redraws its progress line at each block that comes a second or more after it last did,
  // here at the second block and at the third, then goes on to lines of its own for the totals.
  const HostRun run = runStep("(printf a; sleep 1.5; printf b; sleep 1.5; printf c) | dd status=progress bs=1 of=/dev/null");

  const std::vector<std::string> rows = rowsOfText(run.output);
  ASSERT_EQ(rows.size(), 5u) << run.output;
  EXPECT_EQ(rows[1].rfind("3 bytes copied, ", 0), 0u) << rows[1];
  EXPECT_EQ(rows[1].find("copied", 10), std::string::npos) << "one progress line, the last: " << rows[1];
  EXPECT_EQ(rows[2], "3+0 records in");
  EXPECT_EQ(rows[3], "3+0 records out");
  EXPECT_EQ(run.output.find("\xE2\x90\x8D"), std::string::npos) << "a carriage return shown: " << run.output;
}

} // namespace
