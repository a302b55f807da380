// "nuv_host run" with a batch file, which Windows runs through cmd (here Wine's): every
// argument reaches it as given and nothing in one runs; an argument cmd cannot be given is
// refused, and nothing runs.
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

using namespace host_testing;

/// Writes each argument as %~1 gives it, one a line, as "argument=[TEXT]": "set" shows a
/// variable's value without cmd acting on anything in it.
const std::string echoArguments = "@echo off\r\n"
                                  ":next\r\n"
                                  "if [%1]==[] exit /b 0\r\n"
                                  "set \"argument=[%~1]\"\r\n"
                                  "set argument\r\n"
                                  "shift\r\n"
                                  "goto next\r\n";

/// The scratch folder from the host's current folder (the tests' folder), in Windows' form.
std::string scratchFromTheHost() {
  std::string folder = scratchFolder().substr(testsFolder.size());
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return folder;
}

/// A file that an argument, had cmd run what is in it, would have made.
const std::string injected = "injected.txt";

/// Whether the file is there; it is removed, so that the next test starts without it.
bool injectionRan() { return std::filesystem::remove(fileSystemPath(scratchFolder() + injected)); }

/// What the batch file writes for these arguments.
std::string echoed(const Arguments& arguments) {
  std::string lines;
  for (const std::string& argument : arguments)
    lines += "argument=[" + argument + "]\n";
  return lines;
}

Arguments runBatch(const std::string& batch, const Arguments& arguments) {
  Arguments run{"run", "--no-time", "--show-output", "Batch", "--", batch};
  run.insert(run.end(), arguments.begin(), arguments.end());
  return run;
}

const std::string batchRow = "Batch" + spaces(51);

TEST(BatchFile, GetsEveryArgumentAsGivenAndRunsNothingInOne) {
  const std::string into = scratchFromTheHost() + injected;
  const Arguments arguments{"a & b",         "&echo INJECTED>" + into, "|echo INJECTED>" + into, ">" + into,
                            "<" + into,      "a^b",                    "^",                      "^&",
                            "(x)",           ")",                      "a,b;c=d",                "",
                            "tab\tin",       "back\\",                 "C:\\my dir\\\\",         "!PATH!",
                            "!",             "*",                      "?",                      "/?",
                            "-x",            "@echo on",               "'`~{}[]"};
  const TemporaryFile batch("echo arguments.bat", echoArguments);

  const HostRun run = runHost(runBatch(batch.path, arguments));

  EXPECT_EQ(run.output, batchRow + ok + "\n" + echoed(arguments));
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(injectionRan());
}

TEST(BatchFile, InAFolderWhoseNameCmdWouldActOnRunsTheSame) {
  const std::string folder = scratchFolder() + "a&b (x)!;^=,/";
  std::filesystem::create_directory(fileSystemPath(folder));
  const TemporaryFile batch("a&b (x)!;^=,/echo.cmd", echoArguments);

  const HostRun run = runHost(runBatch(batch.path, {"a b"}));

  EXPECT_EQ(run.output, batchRow + ok + "\n" + echoed({"a b"}));
  EXPECT_EQ(run.exitCode, 0);
  std::filesystem::remove(fileSystemPath(batch.path));
  std::filesystem::remove(fileSystemPath(folder));
}

TEST(BatchFile, IsFoundAsTheSystemFindsOneAndRunsThroughCmd) {
  const TemporaryFile batch("found.cmd", echoArguments);
  const Arguments hostile{"&echo INJECTED>" + scratchFromTheHost() + injected};
  testing_support::ChildOptions onThePath;
  onThePath.environment = {"PATH=" + scratchFolder() + ";C:\\windows\\system32"};

  for (const std::string& name : {scratchFromTheHost() + "found", scratchFromTheHost() + "FOUND.CMD",
                                  scratchFromTheHost() + "found.cmd."}) {
    const HostRun run = runHost(runBatch(name, hostile));
    EXPECT_EQ(run.output, batchRow + ok + "\n" + echoed(hostile)) << name;
  }
  const HostRun searched = runHost(runBatch("found", hostile), "", onThePath);
  EXPECT_EQ(searched.output, batchRow + ok + "\n" + echoed(hostile)) << "found through PATH";
  EXPECT_FALSE(injectionRan());
}

TEST(BatchFile, RunsACommandOfTheMostCharactersCmdTakesAndRefusesALongerOne) {
  const TemporaryFile batch("seven.bat", "@exit /b 7\r\n");
  // What cmd runs: the batch file's path in quotes, a space and the argument.
  const std::size_t longest = 8191 - (batch.path.size() + 2) - 1;
  const auto runWith = [&batch](std::size_t length) {
    return runHost({"run", "--no-time", "Long", "--", batch.path, std::string(length, 'a')});
  };

  const HostRun ran = runWith(longest);
  EXPECT_EQ(ran.errors, "nuv_host: " + batch.path + " exited with status 7\n");
  EXPECT_EQ(ran.exitCode, 7);
  // One more than Windows' cmd takes, which Wine's runs; and one that Wine's cmd, too, would
  // refuse, saying so, yet exit with 0.
  for (const std::size_t length : {longest + 1, longest + 809}) {
    const HostRun refused = runWith(length);
    EXPECT_EQ(refused.output, "Long" + spaces(52) + fail + "\n");
    EXPECT_EQ(refused.errors, "nuv_host: cannot run " + batch.path + ": cmd cannot take a command of " +
                                  std::to_string(8191 + length - longest) + " characters, 8191 at most\n");
    EXPECT_EQ(refused.exitCode, 2);
  }
}

struct RefusedCase {
  const char* name;
  std::string argument;
  std::string reason; ///< After "cmd ".
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class BatchFileRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(BatchFileRefusal, FailsTheStepWithStatus2AndRunsNothing) {
  // Were it run, cmd would write each command and what it echoes.
  const TemporaryFile batch("show.bat", "echo arg1=[%1]\r\n");

  const HostRun run = runHost({"run", "--no-time", "Refused", "--", batch.path, "first", GetParam().argument});

  EXPECT_EQ(run.output, "Refused" + spaces(49) + fail + "\n");
  EXPECT_EQ(run.errors, "nuv_host: cannot run " + batch.path + ": cmd " + GetParam().reason +
                            " in argument 2\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_FALSE(injectionRan());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFileRefusal,
    ::testing::Values(
        // Quoted by the C runtime's rules, this ran the command after "&".
        RefusedCase{"QuoteOfAnInjection", "a\" & echo INJECTED > " + scratchFromTheHost() + injected + " & echo \"",
                    "cannot pass on the double quote"},
        RefusedCase{"Variable", "%PATH%", "would expand the \"%\""},
        RefusedCase{"Percent", "100%", "would expand the \"%\""},
        RefusedCase{"LineFeed", "a\necho INJECTED", "would end the command at the line break"},
        RefusedCase{"CarriageReturn", "a\r", "would end the command at the line break"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
