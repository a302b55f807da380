// The shipped module on the real core, writing to a real Win32 console screen buffer that
// the test reads back. The core keeps writing where standard output was at its first console
// call, so each test runs its events in a child of its own, whose standard output is the
// test's screen buffer.
#include "ProgramRun.h"
#include "Scenarios.h"
#include "ScreenBuffer.Windows.h"
#include "StackUse.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

using nuv::platform::executablePath;

namespace {

constexpr SHORT columns = 80;
constexpr SHORT rows = 300;

/// Each test writes to a fresh screen buffer that standard output points at, from a process of
/// its own: its first message needs no break at the start of the empty buffer, and its core
/// ends the last row when it exits.
class WindowsConsole : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(screen.failure(), "");
    original = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, screen.handle());
  }
  void TearDown() override { SetStdHandle(STD_OUTPUT_HANDLE, original); }

  /// Runs the scenario in a child writing to the screen buffer; what it said on standard error.
  std::string run(const std::string& scenario) {
    testing_support::ChildOptions options;
    options.standardOutputInherited = true;
    const testing_support::ChildResult result =
        testing_support::runProgram(executablePath(), {"--scenario", scenario}, options);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    return result.standardError;
  }

  void expectAttribute(SHORT row, SHORT fromColumn, SHORT toColumn, WORD attribute) const {
    const auto length = static_cast<DWORD>(toColumn - fromColumn);
    const std::basic_string<WORD> attributes = screen.attributes(row, fromColumn, length);
    for (std::size_t i = 0; i < attributes.size(); ++i)
      EXPECT_EQ(attributes[i], attribute) << "row " << row << ", column " << fromColumn + i;
    EXPECT_EQ(attributes.size(), length);
  }

  testing_support::ScreenBuffer screen{columns, rows};
  HANDLE original = nullptr;
};

TEST_F(WindowsConsole, EachLevelIsInItsAttributeOnARowOfItsOwn) {
  run("levels");

  const struct {
    std::wstring text;
    WORD attribute;
  } expected[] = {{L"info text", 15}, {L"warning text", 14}, {L"error text", 12}, {L"debug text", 7}};
  for (SHORT row = 0; row < 4; ++row) {
    EXPECT_EQ(screen.rowText(row), expected[row].text);
    expectAttribute(row, 0, static_cast<SHORT>(expected[row].text.size()), expected[row].attribute);
  }
  EXPECT_EQ(screen.state().dwCursorPosition.X, 0);
  EXPECT_EQ(screen.state().dwCursorPosition.Y, 4);
  EXPECT_EQ(screen.state().wAttributes, 7);
}

TEST_F(WindowsConsole, TagsStandAtColumns56To63BesideTheMessageOrOnTheNextRow) {
  run("placements");

  EXPECT_EQ(screen.rowText(0), L"Short message" + std::wstring(43, L' ') + L"[  OK  ]");
  expectAttribute(0, 0, 13, 15);
  expectAttribute(0, 13, 56, 7);
  expectAttribute(0, 56, 64, 10);
  EXPECT_EQ(screen.rowText(1), L"Disk usage at 91% on /var, above the threshold of 90%");
  expectAttribute(1, 0, 53, 14);
  EXPECT_EQ(screen.rowText(2), std::wstring(56, L' ') + L"[ FAIL ]");
  expectAttribute(2, 56, 64, 12);
  EXPECT_EQ(screen.state().dwCursorPosition.X, 0);
  EXPECT_EQ(screen.state().dwCursorPosition.Y, 3);
  EXPECT_EQ(screen.state().wAttributes, 7);
}

TEST_F(WindowsConsole, MessageThatWrapsHasItsTagOnItsLastRow) {
  run("wrap");

  EXPECT_EQ(screen.rowText(0), std::wstring(80, L'w'));
  EXPECT_EQ(screen.rowText(1), std::wstring(20, L'w') + std::wstring(36, L' ') + L"[  OK  ]");
  expectAttribute(1, 56, 64, 10);
}

TEST_F(WindowsConsole, MessageHoldingEscapeSequencesIsShownAsText) {
  run("escapes");

  std::wstring shown;
  for (const char32_t* c = scenarios::hostileTextShown; *c; ++c)
    shown += static_cast<wchar_t>(*c);
  EXPECT_EQ(screen.rowText(0), shown);
  expectAttribute(0, 0, static_cast<SHORT>(shown.size()), 15);
  EXPECT_EQ(screen.state().dwCursorPosition.X, 0);
  EXPECT_EQ(screen.state().dwCursorPosition.Y, 1);
}

TEST_F(WindowsConsole, EachEventStaysWithinItsStackBound) {
  scenarios::expectEachWithinItsBound(scenarios::parseReport(run("stack")));
}

// The core leaves out requests that would change nothing and holds text to write it with what
// follows; the console must show and hold after every event what the requests of each call,
// made one by one, leave: every cell, the cursor and the attribute, the buffer scrolling too.
TEST_F(WindowsConsole, AfterEveryEventTheConsoleIsAsTheRequestsOneByOneLeaveIt) {
  const std::string report = run("console-steps");
  EXPECT_NE(report.find("\nevents compared: "), std::string::npos) << report;
}


struct ColourCase {
  const char* name;
  std::vector<std::string> environment;
  bool coloured;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class WindowsConsoleColours : public WindowsConsole, public ::testing::WithParamInterface<ColourCase> {};

// The console has no escape sequences to leave out: NO_COLOR leaves its attribute alone and
// nothing else changes; FORCE_COLOR and TERM change nothing.
TEST_P(WindowsConsoleColours, FollowNoColorAndKeepTheLayout) {
  testing_support::ChildOptions options;
  options.standardOutputInherited = true;
  options.environment = {"NO_COLOR", "FORCE_COLOR", "CLICOLOR_FORCE"};
  options.environment.insert(options.environment.end(), GetParam().environment.begin(), GetParam().environment.end());

  const testing_support::ChildResult result =
      testing_support::runProgram(executablePath(), {"--scenario", "placements"}, options);

  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  const auto colour = [this](WORD attribute) -> WORD { return GetParam().coloured ? attribute : 7; };
  EXPECT_EQ(screen.rowText(0), L"Short message" + std::wstring(43, L' ') + L"[  OK  ]");
  expectAttribute(0, 0, 13, colour(15));
  expectAttribute(0, 56, 64, colour(10));
  EXPECT_EQ(screen.rowText(1), L"Disk usage at 91% on /var, above the threshold of 90%");
  expectAttribute(1, 0, 53, colour(14));
  EXPECT_EQ(screen.rowText(2), std::wstring(56, L' ') + L"[ FAIL ]");
  expectAttribute(2, 56, 64, colour(12));
  EXPECT_EQ(screen.state().dwCursorPosition.X, 0);
  EXPECT_EQ(screen.state().dwCursorPosition.Y, 3);
}

INSTANTIATE_TEST_SUITE_P(Environments, WindowsConsoleColours,
                         ::testing::Values(ColourCase{"NoVariable", {}, true},
                                           ColourCase{"NoColor", {"NO_COLOR=1"}, false},
                                           ColourCase{"NoColorEmptyAsksNothing", {"NO_COLOR="}, true},
                                           ColourCase{"ForceColorOnADumbTerminal", {"FORCE_COLOR=1", "TERM=dumb"}, true},
                                           ColourCase{"NoColorWinsOverForceColor", {"NO_COLOR=1", "CLICOLOR_FORCE=1"},
                                                      false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
