/*
 * Drives the module's log listener directly and checks both what it asks of the console and what
 * the screen then holds. The fake console records each call as a line of text, so order and
 * arguments are compared as strings, and it keeps cells, cursor and attribute for the second
 * check. Tests put host text in place first, because hostWrites clears the recorded calls, then
 * call the listener, then compare. Messages break the row before their text; results read the
 * cursor to choose a row, then write a tag from column 56.
 */
#include "PluginTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Calls = std::vector<std::string>;
using MessageOperation = void (nuv::LogListener::*)(const wchar_t*);

// The attribute that messages and results must leave behind them, whatever the host had set
// before.
constexpr unsigned long grey = 7;
constexpr wchar_t okTag[] = L"[  OK  ]";
constexpr wchar_t failTag[] = L"[ FAIL ]";

// --- Messages -------------------------------------------------------------------------------

struct MessageCase {
  const char* name;
  MessageOperation operation;
  // Colour expected while the text is written. For debug it equals grey, yet the calls still hold
  // both setTextAttribute(7), before and after the text.
  unsigned long attribute;
};

const MessageCase messageCases[] = {
    {"error", &nuv::LogListener::onError, 12},
    {"warning", &nuv::LogListener::onWarning, 14},
    {"info", &nuv::LogListener::onInfo, 15},
    {"debug", &nuv::LogListener::onDebug, 7},
};

class MessageTest : public PluginTest, public ::testing::WithParamInterface<MessageCase> {
protected:
  // Calls the level under test through its member pointer, so one test body serves every row of
  // the table.
  void write(const wchar_t* message) { (listener().*GetParam().operation)(message); }
  std::string attributeCall() const { return "setTextAttribute(" + std::to_string(GetParam().attribute) + ")"; }
};

INSTANTIATE_TEST_SUITE_P(EachLevel, MessageTest, ::testing::ValuesIn(messageCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(MessageTest, BreaksTheRowThenWritesTheMessageInItsColourAndLeavesGrey) {
  hostWrites(L"host text");
  // 0x1E is neither grey nor the attribute of any level, so a colour that was not set or not put
  // back shows up.
  fake::screen().setAttribute(0x1E);

  // The percent sequences must reach the screen unchanged, which holds only while the message is
  // an argument to "%s" and not the format itself.
  write(L"disk at 91% (%s %d %n %%)");

  EXPECT_THAT(fake::calls(), ElementsAre("output(\"\\n\")", attributeCall(),
                                         "output(\"%s\", \"disk at 91% (%s %d %n %%)\")", "setTextAttribute(7)"));
  const fake::Screen& screen = fake::screen();
  EXPECT_EQ(screen.rowText(0), L"host text");
  EXPECT_EQ(screen.rowText(1), L"disk at 91% (%s %d %n %%)");
  EXPECT_EQ(screen.cell(0, 1).attribute, GetParam().attribute);
  // The message has 25 characters, so column 24 holds its last one and the cursor ends at column
  // 25.
  EXPECT_EQ(screen.cell(24, 1).attribute, GetParam().attribute);
  EXPECT_EQ(screen.cursor().x, 25);
  EXPECT_EQ(screen.cursor().y, 1);
  EXPECT_EQ(screen.attribute(), grey);
}

// With no text to write, the row break alone moves the cursor, from (0, 0) to (0, 1).
TEST_P(MessageTest, EmptyMessageStillBreaksAndWritesThroughTheFormat) {
  write(L"");

  EXPECT_THAT(fake::calls(), ElementsAre("output(\"\\n\")", attributeCall(), "output(\"%s\", \"\")", "setTextAttribute(7)"));
  EXPECT_EQ(fake::screen().cursor().x, 0);
  EXPECT_EQ(fake::screen().cursor().y, 1);
}

// Only the recorded calls are checked: the null pointer must arrive as the argument of "%s", with
// no replacement text and no step left out.
TEST_P(MessageTest, NullMessageIsHandedOnUnlooked) {
  write(nullptr);

  EXPECT_THAT(fake::calls(), ElementsAre("output(\"\\n\")", attributeCall(), "output(\"%s\", nullptr)", "setTextAttribute(7)"));
}

// Row 0 stays empty because the break comes before the text even when the cursor is already at the
// start of a row.
TEST_F(PluginTest, MessagesFollowingEachOtherEachStartARowOfTheirOwn) {
  listener().onInfo(L"first");
  listener().onError(L"second");

  EXPECT_EQ(fake::screen().rowText(0), L"");
  EXPECT_EQ(fake::screen().rowText(1), L"first");
  EXPECT_EQ(fake::screen().rowText(2), L"second");
  EXPECT_EQ(fake::screen().cell(0, 2).attribute, 12u);
}

// --- Results --------------------------------------------------------------------------------

struct ResultCase {
  long column; ///< Where the cursor stands on row 0 when the result comes.
  bool success;
  bool breaks; ///< Whether the tag goes to the next row.
};

std::string tagCall(bool success) { return success ? "output(\"%s\", \"[  OK  ]\")" : "output(\"%s\", \"[ FAIL ]\")"; }
std::string tagAttributeCall(bool success) { return success ? "setTextAttribute(10)" : "setTextAttribute(12)"; }
// Must match the fake's own spelling of coordinates to the character, as in "(56, 1)", since calls
// are compared as strings.
std::string at(long x, long y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

class ResultTest : public PluginTest, public ::testing::WithParamInterface<ResultCase> {};

// The limit lies between 48 and 49: at 48 the tag stays on the row with eight blanks before it, at
// 49 it moves down. Both outcomes are tried on each side, so the choice must not depend on
// success.
INSTANTIATE_TEST_SUITE_P(Placements, ResultTest,
                         ::testing::Values(ResultCase{0, true, false}, ResultCase{47, true, false},
                                           ResultCase{48, true, false}, ResultCase{48, false, false},
                                           ResultCase{49, true, true}, ResultCase{49, false, true},
                                           ResultCase{56, true, true}, ResultCase{79, false, true}),
                         [](const auto& instance) {
                           return "Column" + std::to_string(instance.param.column) + (instance.param.success ? "Ok" : "Fail");
                         });

TEST_P(ResultTest, PlacesTheTagFromColumn56OfTheRightRow) {
  const ResultCase c = GetParam();
  hostWrites(std::wstring(static_cast<std::size_t>(c.column), L'x'));
  fake::screen().setAttribute(0x1E);
  const long row = c.breaks ? 1 : 0;

  listener().onResult(c.success);

  // The cursor is read twice: first to decide on a break, then to learn the row after it. From
  // column 49 that gives (49, 0), a break, (0, 1) and a move to (56, 1).
  Calls expected{"getScreenBufferInfo() -> " + at(c.column, 0)};
  if (c.breaks)
    expected.push_back("output(\"\\n\")");
  expected.push_back("getScreenBufferInfo() -> " + at(c.breaks ? 0 : c.column, row));
  expected.push_back("setCursorPosition" + at(56, row));
  expected.push_back(tagAttributeCall(c.success));
  expected.push_back(tagCall(c.success));
  expected.push_back("setTextAttribute(7)");
  // The tone comes last, so the attribute is already grey again while it sounds. A success has
  // none.
  if (!c.success)
    expected.push_back("Beep(440, 200)");
  EXPECT_THAT(fake::calls(), ElementsAreArray(expected));

  const fake::Screen& screen = fake::screen();
  EXPECT_EQ(screen.text(row, 56, 8), c.success ? okTag : failTag);
  for (long x = 56; x < 64; ++x)
    EXPECT_EQ(screen.cell(x, row).attribute, c.success ? 10u : 12u) << "column " << x;
  // Blank in each listed case: host text of up to 48 cells ends before column 55, and longer text
  // stays behind on row 0.
  EXPECT_EQ(screen.cell(55, row).character, c.breaks || c.column < 56 ? L' ' : L'x') << "passed over, not written";
  EXPECT_EQ(screen.cursor().x, 64);
  EXPECT_EQ(screen.cursor().y, row);
  EXPECT_EQ(screen.attribute(), grey);
}

// Rows are 80 cells wide, so the 100 characters fill row 1 and leave 20 on row 2. The cursor then
// stands at column 20, not past 48, and the tag goes on row 2 after 36 blanks.
TEST_F(PluginTest, ResultBesideAMessageThatWrappedIsJudgedByItsLastRow) {
  listener().onInfo(std::wstring(100, L'm').c_str());
  listener().onResult(true);

  EXPECT_EQ(fake::screen().rowText(2), std::wstring(20, L'm') + std::wstring(36, L' ') + okTag);
}

TEST_F(PluginTest, SecondResultInARowGoesToTheNextRow) {
  listener().onResult(true);
  listener().onResult(false);

  EXPECT_EQ(fake::screen().text(0, 56, 8), okTag);
  EXPECT_EQ(fake::screen().text(1, 56, 8), failTag);
  // The first result takes calls 0 to 5: two reads, the move, the colour, the tag and the reset.
  // Call 6 is the second result's first read, which finds the cursor behind the first tag, at 56 +
  // 8 = 64.
  EXPECT_EQ(fake::calls()[6], "getScreenBufferInfo() -> (64, 0)");
  EXPECT_EQ(fake::calls()[7], "output(\"\\n\")");
}

// The empty message leaves the cursor at column 0 of its row, so the result needs no break of its
// own.
TEST_F(PluginTest, EmptyMessageThenResultPutsTheTagOnTheMessagesRow) {
  hostWrites(L"host text");
  listener().onWarning(L"");
  listener().onResult(true);

  EXPECT_EQ(fake::screen().rowText(1), std::wstring(56, L' ') + okTag);
}

TEST_F(PluginTest, MessageAndResultTogetherWriteNoBreakBehindTheirText) {
  listener().onDebug(L"checking");
  listener().onResult(true);
  listener().onDebug(L"next");

  const Calls& calls = fake::calls();
  // Stops here when nothing was recorded, since front() and back() need a vector that is not
  // empty.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "output(\"\\n\")");
  EXPECT_NE(calls.back(), "output(\"\\n\")");
  EXPECT_EQ(fake::screen().rowText(1), L"checking" + std::wstring(48, L' ') + okTag);
  EXPECT_EQ(fake::screen().rowText(2), L"next");
}

// --- Console operations that fail --------------------------------------------------------

struct FailedReadCase {
  const char* name;
  // One entry for each cursor read, in order; false makes that read fail.
  std::vector<bool> readResults;
  Calls expected;
  // Column 56 when the cursor could be moved, otherwise the column where it already stood.
  long tagColumn;
  long tagRow;
};

// Losing the first read loses the break, so the tag lands over the host's text on row 0. Losing
// the second loses the move, so the tag starts at column 0 of the new row. Losing both leaves the
// tag at column 60, right behind the text.
class FailedReadTest : public PluginTest, public ::testing::WithParamInterface<FailedReadCase> {};

// The cursor stands at column 60 of row 0: past the threshold, so a read that works breaks.
INSTANTIATE_TEST_SUITE_P(
    Reads, FailedReadTest,
    ::testing::Values(
        FailedReadCase{"First",
                       {false, true},
                       {"getScreenBufferInfo() -> failed", "getScreenBufferInfo() -> (60, 0)", "setCursorPosition(56, 0)",
                        "setTextAttribute(12)", "output(\"%s\", \"[ FAIL ]\")", "setTextAttribute(7)", "Beep(440, 200)"},
                       56,
                       0},
        FailedReadCase{"Second",
                       {true, false},
                       {"getScreenBufferInfo() -> (60, 0)", "output(\"\\n\")", "getScreenBufferInfo() -> failed",
                        "setTextAttribute(12)", "output(\"%s\", \"[ FAIL ]\")", "setTextAttribute(7)", "Beep(440, 200)"},
                       0,
                       1},
        FailedReadCase{"Both",
                       {false, false},
                       {"getScreenBufferInfo() -> failed", "getScreenBufferInfo() -> failed", "setTextAttribute(12)",
                        "output(\"%s\", \"[ FAIL ]\")", "setTextAttribute(7)", "Beep(440, 200)"},
                       60,
                       0}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_P(FailedReadTest, LeavesOutWhatDependsOnTheReadButStillWritesTheTagAndSounds) {
  hostWrites(std::wstring(60, L'x'));
  fake::scriptScreenBufferInfoResults(GetParam().readResults);

  listener().onResult(false);

  EXPECT_THAT(fake::calls(), ElementsAreArray(GetParam().expected));
  EXPECT_EQ(fake::screen().text(GetParam().tagRow, GetParam().tagColumn, 8), failTag);
}

// Both reads work and column 3 needs no break, so the failed move is the only fault. The tag then
// follows "abc" directly, from column 3.
TEST_F(PluginTest, FailedCursorMoveStillWritesTheTagWhereTheCursorStands) {
  hostWrites(L"abc");
  fake::setCursorMovesFail(true);

  listener().onResult(true);

  EXPECT_THAT(fake::calls(), ElementsAre("getScreenBufferInfo() -> (3, 0)", "getScreenBufferInfo() -> (3, 0)",
                                         "setCursorPosition(56, 0) -> failed", "setTextAttribute(10)",
                                         "output(\"%s\", \"[  OK  ]\")", "setTextAttribute(7)"));
  EXPECT_EQ(fake::screen().rowText(0), std::wstring(L"abc") + okTag);
}

} // namespace
