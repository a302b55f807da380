/*
 * Checks how one line of event text becomes a ParsedLine: skipped, rejected with a reason, or an
 * event that is a message or a result. Each LineCase is read twice, whole by parseEventLine and in
 * small pieces by EventLineParser, and both must agree with the same expectation. PieceCase rows
 * then set the pieces, the first-line flag and the length limit themselves, for what a whole line
 * cannot show. Results are compared through describe, so the expected reasons must match the
 * parser's wording to the letter.
 */
#include "EventLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nuv_host::Event;
using nuv_host::Level;
using nuv_host::MessageEvent;
using nuv_host::ParsedLine;
using nuv_host::RejectedLine;
using nuv_host::ResultEvent;
using nuv_host::SkippedLine;

// These four build expected values. ParsedLine is a variant whose Event alternative is a variant
// itself, so a message or a result is wrapped twice.
ParsedLine skipped() { return SkippedLine{}; }
ParsedLine message(Level level, const std::wstring& text) { return Event{MessageEvent{level, text}}; }
ParsedLine result(bool success) { return Event{ResultEvent{success}}; }
ParsedLine rejected(const std::string& reason) { return RejectedLine{reason}; }

// The switch has no default, so that a compiler can warn when a level is added without a name
// here; the "?" is left for a value that is none of the enumerators.
std::string levelName(Level level) {
  switch (level) {
  case Level::Error:
    return "error";
  case Level::Warning:
    return "warning";
  case Level::Info:
    return "info";
  case Level::Debug:
    return "debug";
  }
  return "?";
}

/// The parsed line in words, every wide character that is not printable ASCII as \u{...},
/// so that a mismatch shows what differs.
std::string describe(const ParsedLine& parsed) {
  // The order matters: skipped and rejected lines are dealt with first, so the std::get of an
  // Event below cannot fail for a line that holds one of those.
  if (std::holds_alternative<SkippedLine>(parsed))
    return "skipped";
  if (const auto* rejection = std::get_if<RejectedLine>(&parsed))
    return "rejected: " + rejection->reason;
  const Event& event = std::get<Event>(parsed);
  if (const auto* outcome = std::get_if<ResultEvent>(&event))
    return outcome->success ? "result ok" : "result fail";
  const auto& logged = std::get<MessageEvent>(event);
  std::string text = levelName(logged.level) + " \"";
  for (const wchar_t c : logged.text) {
    const auto unit = static_cast<unsigned long>(c);
    if (unit >= 0x20 && unit < 0x7F) {
      text += static_cast<char>(c);
      continue;
    }
    std::ostringstream code;
    code << "\\u{" << std::hex << unit << "}";
    text += code.str();
  }
  return text + "\"";
}

// The line is a std::string because some cases hold a NUL; those give the length explicitly, as a
// plain literal would end at the NUL.
struct LineCase {
  const char* name;
  std::string line;
  ParsedLine expected;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class EventLineParsing : public ::testing::TestWithParam<LineCase> {};

TEST_P(EventLineParsing, ReadsTheLineAsTheGrammarSays) {
  EXPECT_EQ(describe(nuv_host::parseEventLine(GetParam().line)), describe(GetParam().expected));
}

/// The line fed to the parser `pieceSize` bytes at a time.
ParsedLine parseInPieces(const std::string& line, std::size_t pieceSize) {
  // False means that this is not the first line, so a byte order mark is ordinary text here, as
  // the case ByteOrderMarkIsNoPartOfTheGrammar expects of both ways of reading.
  nuv_host::EventLineParser parser(false);
  // substr shortens the last piece to what is left. An empty line feeds nothing at all, and finish
  // must still call it skipped.
  for (std::size_t at = 0; at < line.size(); at += pieceSize)
    parser.feed(std::string_view(line).substr(at, pieceSize));
  return parser.finish();
}

TEST_P(EventLineParsing, ReadsTheSameFromPiecesAsWhole) {
  for (const std::size_t pieceSize : {1, 2, 5})
    EXPECT_EQ(describe(parseInPieces(GetParam().line, pieceSize)), describe(GetParam().expected))
        << "pieces of " << pieceSize << " bytes";
}

// Works for any case type with a name member, so both LineCase and PieceCase tables use it to name
// their tests.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Kept apart from the rows, so that a change to the parser's list of words is followed in one
// place.
const std::string unknownWordHelp = " (expected error, warning, info, debug or result)";
const std::string resultWordHelp = " (expected ok or fail)";

// Just one space or tab separates the word from the text, so "info  two" keeps its second space.
// Likewise one carriage return is dropped at the very end and no more: "text\r\r" leaves "text\r".
// A byte that is not valid UTF-8 becomes U+FFFD instead of having the line rejected, while control
// characters and percent signs pass through unchanged.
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
                      LineCase{"TrailingCarriageReturnDropped", "info text\r", message(Level::Info, L"text")},
                      LineCase{"OnlyOneCarriageReturnDropped", "info text\r\r", message(Level::Info, L"text\r")},
                      LineCase{"InnerCarriageReturnKept", "info a\rb", message(Level::Info, L"a\rb")},
                      LineCase{"ControlsKept", "info \x1B[2J", message(Level::Info, L"\x1B[2J")}),
    caseName<LineCase>);

INSTANTIATE_TEST_SUITE_P(Results, EventLineParsing,
                         ::testing::Values(LineCase{"Ok", "result ok", result(true)},
                                           LineCase{"Fail", "result fail", result(false)},
                                           LineCase{"TabSeparates", "result\tfail", result(false)},
                                           LineCase{"CarriageReturnDropped", "result ok\r", result(true)}),
                         caseName<LineCase>);

// A "#" in the first place skips the line before its content matters, so even a NUL, which has
// other lines rejected, does no harm in a comment. The length 5 counts "#", a space, the NUL, a
// space and the byte FF.
INSTANTIATE_TEST_SUITE_P(Skipped, EventLineParsing,
                         ::testing::Values(LineCase{"Empty", "", skipped()},
                                           LineCase{"CarriageReturnOnly", "\r", skipped()},
                                           LineCase{"SpacesAndTabs", " \t \t", skipped()},
                                           LineCase{"Comment", "# info not logged", skipped()},
                                           LineCase{"BareHash", "#", skipped()},
                                           LineCase{"CommentRightAfterHash", "#info x", skipped()},
                                           LineCase{"CommentIsNotLookedInto", std::string("# \0 \xFF", 5), skipped()}),
                         caseName<LineCase>);

// A NUL is reported by its place counted from 1: in "info a\0b" six bytes come before it, hence
// byte 7. It takes precedence over an unknown word, as NulInWord shows. A quoted word has its
// quotes and backslashes escaped and its bytes outside printable ASCII written as \x and two
// lower-case digits; of the 40 letters in LongWordCutShort 32 are shown, with "..." after the
// closing quote.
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

// --- Reading a line a piece at a time ---------------------------------------------------

struct PieceCase {
  const char* name;
  // Fed in this order, one call each; where the cuts fall is part of what a case tests.
  std::vector<std::string> pieces;
  // Only on a first line may a byte order mark be skipped.
  bool firstLine;
  // The limit in bytes; a line of exactly this length is still held.
  std::size_t longestLine;
  ParsedLine expected;
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

class EventLineParserCases : public ::testing::TestWithParam<PieceCase> {};

TEST_P(EventLineParserCases, ReadsTheLineAsItsPiecesCome) {
  nuv_host::EventLineParser parser(GetParam().firstLine, GetParam().longestLine);
  for (const std::string& piece : GetParam().pieces)
    parser.feed(piece);
  // What the line is gets settled only here, so a piece that goes past the limit or holds a NUL
  // does not end the feeding early.
  EXPECT_EQ(describe(parser.finish()), describe(GetParam().expected));
}

// The host's own limit, for the cases in which length plays no part.
const std::size_t unlimited = nuv_host::longestHeldLine;
// The UTF-8 byte order mark.
const std::string mark = "\xEF\xBB\xBF";

// The parser has to hold back a possible start of the mark until it knows more: EF, BB and BF in
// three pieces are skipped, but EF BB followed by "info" turns out to be text and becomes part of
// the unknown word. A skipped mark does not count in positions: the NUL after mark and "info a" is
// the tenth byte fed, yet is reported as byte 7.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMark, EventLineParserCases,
    ::testing::Values(
        PieceCase{"SkippedOnTheFirstLine", {mark + "info x"}, true, unlimited, message(Level::Info, L"x")},
        PieceCase{"SkippedWhenSplitAcrossPieces", {"\xEF", "\xBB", "\xBFinfo x"}, true, unlimited,
                  message(Level::Info, L"x")},
        PieceCase{"TextOnLaterLines", {mark + "info x"}, false, unlimited,
                  rejected("unknown event word \"\\xef\\xbb\\xbfinfo\"" + unknownWordHelp)},
        PieceCase{"PartOfOneIsText", {"\xEF\xBB", "info x"}, true, unlimited,
                  rejected("unknown event word \"\\xef\\xbbinfo\"" + unknownWordHelp)},
        PieceCase{"AloneLeavesAnEmptyLine", {mark}, true, unlimited, skipped()},
        PieceCase{"BeforeAComment", {mark + "# note"}, true, unlimited, skipped()},
        PieceCase{"NotCountedInTheNulsPlace", {mark + "info a", std::string(1, '\0')}, true, unlimited,
                  rejected("NUL character at byte 7")}),
    caseName<PieceCase>);

// With a limit of 8, "info abc" just fits. Bytes past the limit are still counted, so "info
// abcdefgh" is reported with its full 13, and a final carriage return counts although it would be
// dropped from the text: 8 letters and "\r" make 9. A comment is skipped at any length. A NUL
// among the first 8 bytes is reported instead of the length, here at byte 4 of 104, whereas one at
// byte 11 comes after the line is already too long.
INSTANTIATE_TEST_SUITE_P(
    Length, EventLineParserCases,
    ::testing::Values(
        PieceCase{"MessageOfTheLongestLengthHeld", {"info ", "abc"}, false, 8, message(Level::Info, L"abc")},
        PieceCase{"LongerMessageRejectedWithItsLength", {"info ", "abcd", "efgh"}, false, 8,
                  rejected("line too long to hold in memory (13 bytes)")},
        PieceCase{"LongerWordRejected", {"abcdefghij"}, false, 8,
                  rejected("line too long to hold in memory (10 bytes)")},
        PieceCase{"CarriageReturnCounted", {"abcdefgh\r"}, false, 8,
                  rejected("line too long to hold in memory (9 bytes)")},
        PieceCase{"LongCommentSkipped", {"# ", std::string(100, 'c')}, false, 8, skipped()},
        PieceCase{"LongLineOfNulsRejectedForTheFirst", {std::string(100, '\0')}, false, 8,
                  rejected("NUL character at byte 1")},
        PieceCase{"NulWithinTheLimitTellsInOnePiece", {"abc" + std::string(1, '\0') + std::string(100, 'x')}, false,
                  8, rejected("NUL character at byte 4")},
        PieceCase{"NulPastTheLimitComesTooLate", {"abcdefghij" + std::string(1, '\0')}, false, 8,
                  rejected("line too long to hold in memory (11 bytes)")}),
    caseName<PieceCase>);

} // namespace
