// The shipped nuv_host with a Win32 console screen buffer as both its standard output and
// its standard error, read back after it ends. Run inside a pseudo-terminal: only there does
// Wine give the tests a real console.
#include "DemoText.h"
#include "ScreenBuffer.Windows.h"
#include "ScreenCases.h"
#include "WindowsCommandLine.h"
#include "unicode/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace host_testing;
using namespace screen_cases;

// Wide enough that a report naming a file in the tests' folder fits on one row.
constexpr SHORT columns = 200;
constexpr SHORT rows = 300; // No fewer than the console window shows.

class HostConsole : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(screen.failure(), ""); }

  /// Runs the host with the screen buffer as its standard output and standard error.
  void show(const Arguments& arguments) {
    start(hostFile, arguments);
    finish();
  }

  /// Starts the host with `output`, by default the screen buffer, as its standard output and
  /// standard error.
  void start(const std::string& host, const Arguments& arguments, HANDLE output = nullptr) {
    Arguments command{host};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::wstring commandLine = nuv::unicode::wideFromUtf8(nuv::platform::windowsCommandLine(command));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output != nullptr ? output : screen.handle();
    startup.hStdError = startup.hStdOutput;
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                               &process))
        << GetLastError();
  }

  void finish() {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    process = {};
  }

  std::string rowText(SHORT row) const { return nuv::unicode::utf8FromWide(screen.rowText(row)); }

  WORD attribute(SHORT row, SHORT column) const {
    const std::basic_string<WORD> cell = screen.attributes(row, column, 1);
    return cell.empty() ? 0 : cell[0];
  }

  /// Expects these rows from the top, and the cursor at the start of the row after them.
  void expectRows(const std::vector<std::string>& expected) {
    for (std::size_t row = 0; row < expected.size(); ++row)
      EXPECT_EQ(rowText(static_cast<SHORT>(row)), expected[row]) << "row " << row;
    EXPECT_EQ(rowText(static_cast<SHORT>(expected.size())), "") << "a row too many";
    const CONSOLE_SCREEN_BUFFER_INFO state = screen.state();
    EXPECT_EQ(state.dwCursorPosition.Y, static_cast<SHORT>(expected.size()));
    EXPECT_EQ(state.dwCursorPosition.X, 0) << "the last row is left open";
  }

  testing_support::ScreenBuffer screen{columns, rows};
  PROCESS_INFORMATION process{};
  int exitCode = -1;
};

TEST_F(HostConsole, TheDemoLeavesTheCursorAtTheStartOfTheRowAfterItsLastTag) {
  show({"--demo"});

  expectRows(demoRows());
  EXPECT_EQ(exitCode, 0);
}

TEST_F(HostConsole, TheDemoShowsEveryLevelAndBothTagsInTheirAttributes) {
  show({"--demo"});

  // Rows 0 to 4 are info, debug, warning, error and info; the tags stand on rows 0, 3 and 5.
  const std::vector<WORD> messageAttributes{15, 7, 14, 12, 15};
  for (std::size_t row = 0; row < messageAttributes.size(); ++row)
    EXPECT_EQ(attribute(static_cast<SHORT>(row), 0), messageAttributes[row]) << "row " << row;
  EXPECT_EQ(attribute(0, 56), 10);
  EXPECT_EQ(attribute(3, 56), 12);
  EXPECT_EQ(attribute(5, 56), 10);
}

class ReportRows : public HostConsole, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportRows, NeverSplitAMessageRowNorMoveATag) {
  const TemporaryFile events("screen events.txt", GetParam().input);

  show({events.path});

  expectRows(rowsOf(GetParam(), events.path));
  EXPECT_EQ(exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportRows, ::testing::ValuesIn(reportCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(HostConsole, RunShowsTheStepItsFailureTheOutputAndWhy) {
  show(failingRun());

  expectRows(failingRunRows());
  EXPECT_EQ(attribute(0, 0), 15);
  EXPECT_EQ(attribute(0, 56), 12);
  EXPECT_EQ(attribute(1, 0), 7) << "output is shown as debug messages";
  EXPECT_EQ(exitCode, 1);
}

// cmd writes in the code page of the console it shares with the host, which the host reads
// what it captured in, whether it shows it on the console or writes it into a file.
TEST_F(HostConsole, RunShowsWhatCmdWritesInTheConsolesCodePage) {
  const Arguments echo{"run", "--no-time", "--show-output", "Echo", "--", "cmd", "/c", "echo \xC3\xBC"};
  show(echo);
  expectRows({"Echo" + spaces(52) + ok, "\xC3\xBC"});

  const TemporaryFile file("echo output", "");
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const HANDLE output = CreateFileW(nuv::unicode::wideFromUtf8(file.path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    &inheritable, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(output, INVALID_HANDLE_VALUE) << GetLastError();
  start(hostFile, echo, output);
  finish();
  CloseHandle(output);
  EXPECT_EQ(readFile(file.path), "Echo" + spaces(52) + ok + "\n\xC3\xBC\n");
}

/// The tests' build of the host, its steps taking three seconds as it shows them, running a
/// command that waits until the test lets it end.
class RunningIndicator : public HostConsole {
protected:
  void SetUp() override {
    HostConsole::SetUp();
    SetEnvironmentVariableW(L"NUV_TEST_STEP_TIME", L"3000");
  }
  void TearDown() override { SetEnvironmentVariableW(L"NUV_TEST_STEP_TIME", nullptr); }

  void startWaiting(const std::string& message) {
    start(fixedClockHostFile, withShippedModule({"run", message, "--", commandFile, "wait-for-file", go}));
  }
  /// Waits, half a minute at most, until the screen is as `shown` tells.
  template <typename Condition> bool comes(Condition&& shown) {
    for (int i = 0; i < 3000 && !shown(); ++i)
      Sleep(10);
    return shown();
  }
  void letEnd() {
    goFile = std::make_unique<TemporaryFile>("go", "");
    finish();
  }

  const std::string go = scratchFolder() + "go";
  std::unique_ptr<TemporaryFile> goFile;
};

TEST_F(RunningIndicator, ShowsTheTimeSoFarInTheTagsCellsUntilTheTagTakesThem) {
  startWaiting("Waiting");
  // The indicator's cells and the cursor's way back behind the message come in calls of
  // their own: the screen is read once both have come.
  const std::string midStep = "Waiting" + spaces(49) + "[  3s  ]";
  EXPECT_TRUE(comes([&] { return rowText(0) == midStep && screen.state().dwCursorPosition.X == 7; }))
      << rowText(0) << ", the cursor at column " << screen.state().dwCursorPosition.X
      << ", not behind the message";
  letEnd();

  expectRows({"Waiting (3.0 s)" + spaces(41) + ok});
  EXPECT_EQ(attribute(0, 56), 10);
  EXPECT_EQ(exitCode, 0);
}

TEST_F(RunningIndicator, IsClearedWhenTheTimeSendsTheTagToTheNextRow) {
  const std::string message(44, 'm');
  startWaiting(message);
  EXPECT_TRUE(comes([&] { return rowText(0) == message + spaces(12) + "[  3s  ]"; })) << rowText(0);
  letEnd();

  expectRows({message + " (3.0 s)", spaces(56) + ok});
  EXPECT_EQ(exitCode, 0);
}

} // namespace
