/*
 * Checks how one line of text is parsed into an event, a rejection with its reason, or nothing,
 * and how the later pieces of an overlong line are parsed. The tables hold the expected outcome as
 * a ParsedLine built by the small helpers. Both the expected and the actual outcome then pass
 * through describe, and the resulting strings are compared, so a mismatch prints as readable
 * words. Lines reach the parser here without their line end, since splitting input into lines is
 * the work of LineReader.
 */
#include "EventLine.h"
#include "EventText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using nuv_host::Event;
using nuv_host::Level;
using nuv_host::MessageEvent;
using nuv_host::ParsedLine;
using nuv_host::RejectedLine;
using nuv_host::ResultEvent;
using nuv_host::SkippedLine;

ParsedLine skipped() { return SkippedLine{}; }
// The inner Event must be built first, because ParsedLine holds an Event as its alternative and
// not the message itself.
ParsedLine message(Level level, const std::wstring& text) { return Event{MessageEvent{level, text}}; }
ParsedLine result(bool success) { return Event{ResultEvent{success}}; }
ParsedLine rejected(const std::string& reason) { return RejectedLine{reason}; }

/// The parsed line in words (EventText.h).
std::string describe(const ParsedLine& parsed) {
  // The two outcomes without an event are ruled out first; std::get at the end throws
  // std::bad_variant_access if the value holds anything but an Event.
  if (std::holds_alternative<SkippedLine>(parsed))
    return "skipped";
  if (const auto* rejection = std::get_if<RejectedLine>(&parsed))
    return "rejected: " + rejection->reason;
  return event_text::describe(std::get<Event>(parsed));
}

struct LineCase {
  const char* name;
  std::string line;
  // Kept as a value and not as words, so that a row names the level and text it expects and
  // describe alone decides how they are written.
  ParsedLine expected;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class EventLineParsing : public ::testing::TestWithParam<LineCase> {};

// Because both sides go through describe, a difference that it does not write out would pass
// unnoticed; a new field in an event has to be added there before these tests can see it.
TEST_P(EventLineParsing, ReadsTheLineAsTheGrammarSays) {
  EXPECT_EQ(describe(nuv_host::parseEventLine(GetParam().line)), describe(GetParam().expected));
}

// Serves both LineCase and PieceCase, as each has a `name`. GoogleTest accepts only letters,
// digits and underscores in it, and it must be unique within one instantiation; "TabSeparates" may
// stand in two because their prefixes differ.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Appended to the expected reasons, leading space included, so the tests pin the exact wording of
// the help and the order of the words in it.
const std::string unknownWordHelp = " (expected error, warning, info, debug or result)";
const std::string resultWordHelp = " (expected ok or fail)";

// One space or tab after the word is the separator, and all that follows is text: "info  two"
// gives " two" with one space left. A word with no separator gives an empty text. The parser also
// keeps a carriage return at the end, because LineReader has already dropped the one that belongs
// to the line end.
INSTANTIATE_TEST_SUITE_P(
    Messages, EventLineParsing,
    ::testing::Values(LineCase{"Error", "error disk full", message(Level::Error, L"disk full")},
                      LineCase{"Warning", "warning low", message(Level::Warning, L"low")},
                      LineCase{"Info", "info started", message(Level::Info, L"started")},
                      LineCase{"Debug", "debug x=1", message(Level::Debug, L"x=1")},
                      LineCase{"NoText", "info", message(Level::Info, L"")},
                      LineCase{"SeparatorOnly", "debug ", message(Level::Debug, L"")},
                      LineCase{"FurtherSpacesAreText", "info  two  spaces  ", message(Level::Info, L" two  spaces  ")},
                      LineCase{"TabSeparates", "info\tafter\ttab", message(Level::Info, L"after\ttab")},
                      LineCase{"FormatCharactersAreText", "error 100% %s %n", message(Level::Error, L"100% %s %n")},
                      LineCase{"HashInTextIsText", "info #1", message(Level::Info, L"#1")},
                      LineCase{"Utf8Text", "info caf\xC3\xA9", message(Level::Info, L"caf\u00E9")},
                      LineCase{"InvalidUtf8Replaced", "info g\xFFh", message(Level::Info, L"g\uFFFDh")},
                      LineCase{"CarriageReturnIsText", "info text\r", message(Level::Info, L"text\r")},
                      LineCase{"InnerCarriageReturnKept", "info a\rb", message(Level::Info, L"a\rb")},
                      LineCase{"ControlsKept", "info \x1B[2J", message(Level::Info, L"\x1B[2J")}),
    caseName<LineCase>);

// Unlike a message, a result takes exactly one word after its separator; the rejected cases show
// that even a trailing space makes it invalid.
INSTANTIATE_TEST_SUITE_P(Results, EventLineParsing,
                         ::testing::Values(LineCase{"Ok", "result ok", result(true)},
                                           LineCase{"Fail", "result fail", result(false)},
                                           LineCase{"TabSeparates", "result\tfail", result(false)}),
                         caseName<LineCase>);

// A line of nothing but spaces and tabs is skipped, whereas white space before a word or a # is
// rejected. A comment is skipped without a look at its bytes, so the NUL that would reject any
// other line does no harm there.
INSTANTIATE_TEST_SUITE_P(Skipped, EventLineParsing,
                         ::testing::Values(LineCase{"Empty", "", skipped()},
                                           LineCase{"SpacesAndTabs", " \t \t", skipped()},
                                           LineCase{"Comment", "# info not logged", skipped()},
                                           LineCase{"BareHash", "#", skipped()},
                                           LineCase{"CommentRightAfterHash", "#info x", skipped()},
                                           LineCase{"CommentIsNotLookedInto", std::string("# \0 \xFF", 5), skipped()}),
                         caseName<LineCase>);

// NUL positions count from one: in "info a\0b" the NUL is the seventh byte. The NUL check wins
// over the word check, as "in\0fo x" is rejected for its NUL and not for an unknown word. In a
// quoted word, quotes and backslashes get a backslash and other bytes outside printable ASCII are
// written in hex. A word of 40 letters is cut to 32, with the dots placed after the closing quote.
INSTANTIATE_TEST_SUITE_P(
    Rejected, EventLineParsing,
    ::testing::Values(
        LineCase{"UnknownWord", "inf text", rejected("unknown event word \"inf\"" + unknownWordHelp)},
        LineCase{"WordsAreLowerCase", "INFO text", rejected("unknown event word \"INFO\"" + unknownWordHelp)},
        LineCase{"WordRunsOn", "infotext", rejected("unknown event word \"infotext\"" + unknownWordHelp)},
        LineCase{"ResultRunsOn", "resultok", rejected("unknown event word \"resultok\"" + unknownWordHelp)},
        LineCase{"SpaceBeforeWord", " info text", rejected("white space before the event word")},
        LineCase{"TabBeforeWord", "\tresult ok", rejected("white space before the event word")},
        LineCase{"IndentedComment", "  # note", rejected("white space before the event word")},
        LineCase{"ResultWithoutWord", "result", rejected("missing result word" + resultWordHelp)},
        LineCase{"ResultWithEmptyWord", "result ", rejected("missing result word" + resultWordHelp)},
        LineCase{"ResultWordUnknown", "result maybe", rejected("invalid result word \"maybe\"" + resultWordHelp)},
        LineCase{"ResultWordsAreLowerCase", "result OK", rejected("invalid result word \"OK\"" + resultWordHelp)},
        LineCase{"ResultWordWithTrailingSpace", "result ok ", rejected("invalid result word \"ok \"" + resultWordHelp)},
        LineCase{"ResultWordWithMore", "result fail twice",
                 rejected("invalid result word \"fail twice\"" + resultWordHelp)},
        LineCase{"NulInText", std::string("info a\0b", 8), rejected("NUL character at byte 7")},
        LineCase{"NulAlone", std::string(1, '\0'), rejected("NUL character at byte 1")},
        LineCase{"NulInWord", std::string("in\0fo x", 7), rejected("NUL character at byte 3")},
        LineCase{"WordBytesEscaped", "in\x1B]0;\"\\\xC3\xA9 x",
                 rejected("unknown event word \"in\\x1b]0;\\\"\\\\\\xc3\\xa9\"" + unknownWordHelp)},
        LineCase{"LongWordCutShort", std::string(40, 'w') + " x",
                 rejected("unknown event word \"" + std::string(32, 'w') + "\"..." + unknownWordHelp)},
        LineCase{"ByteOrderMarkIsNoPartOfTheGrammar", "\xEF\xBB\xBFinfo x",
                 rejected("unknown event word \"\\xef\\xbb\\xbfinfo\"" + unknownWordHelp)}),
    caseName<LineCase>);

// --- The later pieces of a long message's line ----------------------------------------

struct PieceCase {
  const char* name;
  std::string piece;
  // How many bytes of the line came before this piece, needed only to give a NUL its place in the
  // whole line.
  std::size_t offset;
  ParsedLine expected;
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

class MessagePieces : public ::testing::TestWithParam<PieceCase> {};

// The level is passed in because a later piece has no event word of its own; it takes the one its
// line began with.
TEST_P(MessagePieces, AreTextAtTheMessagesLevelOrRejectedForANul) {
  EXPECT_EQ(describe(nuv_host::parseMessagePiece(Level::Warning, GetParam().piece, GetParam().offset)),
            describe(GetParam().expected));
}

// What would be a comment or a blank line at the start of a line is plain text here. In the last
// case the NUL is the third byte of the piece and nine bytes went before, so it is reported at
// byte 9 + 3 = 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessagePieces,
    ::testing::Values(PieceCase{"AllText", "# info  x\t", 9, message(Level::Warning, L"# info  x\t")},
                      PieceCase{"BlankIsText", "  ", 9, message(Level::Warning, L"  ")},
                      PieceCase{"InvalidUtf8Replaced", "\xFFz", 9, message(Level::Warning, L"\uFFFDz")},
                      PieceCase{"NulCountedFromTheLinesStart", std::string("ab\0", 3), 9,
                                rejected("NUL character at byte 12")}),
    caseName<PieceCase>);

} // namespace
