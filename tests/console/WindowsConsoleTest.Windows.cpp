// The shipped module on the real core, writing to a real Win32 console screen buffer that
// the test reads back.
#include "ChildProcess.h"
#include "Scenarios.h"
#include "StackUse.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace {

constexpr SHORT columns = 80;
constexpr SHORT rows = 300;

/// Each test writes to a fresh screen buffer that standard output points at.
class WindowsConsole : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(scenarios::loadPlugin()); }

  void SetUp() override {
    original = GetStdHandle(STD_OUTPUT_HANDLE);
    // Inheritable, so that a child process can write to it too.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(buffer, INVALID_HANDLE_VALUE) << "no console: run this test in a pseudo-terminal (error "
                                            << GetLastError() << ")";
    ASSERT_TRUE(SetConsoleScreenBufferSize(buffer, COORD{columns, rows}));
    SetConsoleTextAttribute(buffer, 7);
    SetStdHandle(STD_OUTPUT_HANDLE, buffer);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, original);
    if (buffer != INVALID_HANDLE_VALUE)
      CloseHandle(buffer);
  }

  void run(const std::string& scenario) { ASSERT_TRUE(scenarios::run(scenario)); }

  std::wstring text(SHORT row, SHORT column, DWORD length) const {
    std::wstring cells(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(buffer, cells.data(), length, COORD{column, row}, &read);
    cells.resize(read);
    return cells;
  }
  std::wstring rowText(SHORT row) const {
    std::wstring cells = text(row, 0, columns);
    cells.erase(cells.find_last_not_of(L' ') + 1);
    return cells;
  }
  void expectAttribute(SHORT row, SHORT fromColumn, SHORT toColumn, WORD attribute) const {
    std::wstring::size_type length = toColumn - fromColumn;
    std::basic_string<WORD> attributes(length, 0);
    DWORD read = 0;
    ReadConsoleOutputAttribute(buffer, attributes.data(), static_cast<DWORD>(length), COORD{fromColumn, row}, &read);
    for (DWORD i = 0; i < read; ++i)
      EXPECT_EQ(attributes[i], attribute) << "row " << row << ", column " << fromColumn + i;
    EXPECT_EQ(read, length);
  }
  CONSOLE_SCREEN_BUFFER_INFO state() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer, &info);
    return info;
  }

  HANDLE original = nullptr;
  HANDLE buffer = INVALID_HANDLE_VALUE;
};

TEST_F(WindowsConsole, EachLevelIsInItsAttributeOnARowOfItsOwn) {
  run("levels");

  const struct {
    std::wstring text;
    WORD attribute;
  } expected[] = {{L"info text", 15}, {L"warning text", 14}, {L"error text", 12}, {L"debug text", 7}};
  EXPECT_EQ(rowText(0), L"");
  for (SHORT row = 1; row <= 4; ++row) {
    EXPECT_EQ(rowText(row), expected[row - 1].text);
    expectAttribute(row, 0, static_cast<SHORT>(expected[row - 1].text.size()), expected[row - 1].attribute);
  }
  EXPECT_EQ(state().dwCursorPosition.X, 10);
  EXPECT_EQ(state().dwCursorPosition.Y, 4);
  EXPECT_EQ(state().wAttributes, 7);
}

TEST_F(WindowsConsole, TagsStandAtColumns56To63BesideTheMessageOrOnTheNextRow) {
  run("placements");

  EXPECT_EQ(rowText(1), L"Short message" + std::wstring(43, L' ') + L"[  OK  ]");
  expectAttribute(1, 0, 13, 15);
  expectAttribute(1, 13, 56, 7);
  expectAttribute(1, 56, 64, 10);
  EXPECT_EQ(rowText(2), L"Disk usage at 91% on /var, above the threshold of 90%");
  expectAttribute(2, 0, 53, 14);
  EXPECT_EQ(rowText(3), std::wstring(56, L' ') + L"[ FAIL ]");
  expectAttribute(3, 56, 64, 12);
  EXPECT_EQ(state().dwCursorPosition.X, 64);
  EXPECT_EQ(state().dwCursorPosition.Y, 3);
  EXPECT_EQ(state().wAttributes, 7);
}

TEST_F(WindowsConsole, MessageThatWrapsHasItsTagOnItsLastRow) {
  run("wrap");

  EXPECT_EQ(rowText(1), std::wstring(80, L'w'));
  EXPECT_EQ(rowText(2), std::wstring(20, L'w') + std::wstring(36, L' ') + L"[  OK  ]");
  expectAttribute(2, 56, 64, 10);
}

TEST_F(WindowsConsole, MessageHoldingEscapeSequencesIsShownAsText) {
  run("escapes");

  std::wstring shown;
  for (const char32_t* c = scenarios::hostileTextShown; *c; ++c)
    shown += static_cast<wchar_t>(*c);
  EXPECT_EQ(rowText(1), shown);
  expectAttribute(1, 0, static_cast<SHORT>(shown.size()), 15);
  EXPECT_EQ(rowText(0), L"");
  EXPECT_EQ(state().dwCursorPosition.X, static_cast<SHORT>(shown.size()));
  EXPECT_EQ(state().dwCursorPosition.Y, 1);
}

TEST_F(WindowsConsole, EachEventStaysWithinItsStackBound) {
  scenarios::expectEachWithinItsBound(scenarios::measureStackUse());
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
  EXPECT_EQ(rowText(1), L"Short message" + std::wstring(43, L' ') + L"[  OK  ]");
  expectAttribute(1, 0, 13, colour(15));
  expectAttribute(1, 56, 64, colour(10));
  EXPECT_EQ(rowText(2), L"Disk usage at 91% on /var, above the threshold of 90%");
  expectAttribute(2, 0, 53, colour(14));
  EXPECT_EQ(rowText(3), std::wstring(56, L' ') + L"[ FAIL ]");
  expectAttribute(3, 56, 64, colour(12));
  EXPECT_EQ(state().dwCursorPosition.X, 64);
  EXPECT_EQ(state().dwCursorPosition.Y, 3);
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
