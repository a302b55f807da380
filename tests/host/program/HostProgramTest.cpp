// The shipped nuv_host, run as a child process with its standard output on a file, where the
// real core writes plain UTF-8 text: each message starts on a row of its own (the first
// needs no "\n" in an empty file), each tag stands from column 56, padded with spaces, and
// the last row is ended.
#include "CommandLine.h"
#include "CommandLineCases.h"
#include "Demo.h"
#include "DemoText.h"
#include "HostProcess.h"
#include "LineReader.h"
#include "Sanitizers.h"
#include "ScreenCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <tuple>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace host_testing;

// A wchar_t has two bytes on Windows and four on the usual POSIX systems. As this is a constant
// and not a preprocessor condition, both sides of each choice made on it are compiled everywhere.
const bool windows = sizeof(wchar_t) == 2;

// GoogleTest takes only ASCII letters, digits and underscores in these names, and no two alike in
// one suite, which every case's name must keep to.
std::string caseName(const char* name) { return name; }

// --- The line protocol ----------------------------------------------------------------------

struct ProtocolCase {
  const char* name;
  std::string input;
  // The whole of what the host writes, not a part to be found in it.
  std::string output;
};

// GoogleTest calls this to describe the parameter; without it a failure would list the struct's
// raw bytes.
void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.name; }

class LineProtocol : public ::testing::TestWithParam<ProtocolCase> {};

// Nothing on standard error and status 0 are part of each case: odd text within a message is shown
// in a changed form, never rejected.
TEST_P(LineProtocol, WritesEachEventThroughTheLog) {
  const HostRun run = runHost({}, GetParam().input);

  EXPECT_EQ(run.output, GetParam().output);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

// A tag's padding is 56 less the columns of the message, not its bytes: "text" leaves 52 spaces,
// and an emoji with a CJK character, seven bytes in four columns, leaves 52 as well. At 48 columns
// the tag still fits beside the message; at 49 it goes to the next row. In ill-formed UTF-8 each
// byte gets a replacement character of its own, so "\xED\xA0\x80" becomes three. Literals are
// split after "\xC2\x9B" because the hex escape would otherwise take in the "2" of "2J".
INSTANTIATE_TEST_SUITE_P(
    Cases, LineProtocol,
    ::testing::Values(
        ProtocolCase{"NoInput", "", ""},
        ProtocolCase{"EachLevelOnARowOfItsOwn", "error e\nwarning w\ninfo i\ndebug d\n", "e\nw\ni\nd\n"},
        ProtocolCase{"TagBesideAShortMessage", "info text\nresult ok\n", "text" + spaces(52) + ok + "\n"},
        ProtocolCase{"FailTag", "error text\nresult fail\n", "text" + spaces(52) + fail + "\n"},
        ProtocolCase{"TagBesideA48ColumnMessage", "info " + std::string(48, 'x') + "\nresult ok\n",
                     std::string(48, 'x') + spaces(8) + ok + "\n"},
        ProtocolCase{"TagAfterA49ColumnMessage", "info " + std::string(49, 'x') + "\nresult fail\n",
                     std::string(49, 'x') + "\n" + spaces(56) + fail + "\n"},
        ProtocolCase{"ResultsWithoutMessages", "result ok\nresult fail\n", spaces(56) + ok + "\n" + spaces(56) + fail + "\n"},
        ProtocolCase{"CommentsAndBlankLinesSkipped", "# note\n\n \t \ninfo a\n#info b\n", "a\n"},
        ProtocolCase{"CrlfLineEnds", "info a\r\nresult ok\r\n", "a" + spaces(55) + ok + "\n"},
        ProtocolCase{"OnlyOneCarriageReturnDropped", "info a\r\r\n", "a\xE2\x90\x8D\n"},
        ProtocolCase{"LastLineWithoutLineFeed", "debug a\nresult ok", "a" + spaces(55) + ok + "\n"},
        ProtocolCase{"TextKeptAsItStands", "info  two  spaces  \n", " two  spaces  \n"},
        ProtocolCase{"TabEndsTheWord", "warning\tafter tab\n", "after tab\n"},
        ProtocolCase{"EmptyMessages", "info\ndebug \nresult ok\n", "\n" + spaces(56) + ok + "\n"},
        ProtocolCase{"FormatCharactersAreText", "error 100% %s %d %n %ls %999999999d %%\n",
                     "100% %s %d %n %ls %999999999d %%\n"},
        ProtocolCase{"Utf8Text", "info caf\xC3\xA9 \xE2\x9C\x93\nresult ok\n",
                     "caf\xC3\xA9 \xE2\x9C\x93" + spaces(50) + ok + "\n"},
        ProtocolCase{"WideCharactersTakeTwoColumns", "info \xF0\x9F\x98\x80\xE6\x97\xA5\nresult ok\n",
                     "\xF0\x9F\x98\x80\xE6\x97\xA5" + spaces(52) + ok + "\n"},
        ProtocolCase{"InvalidUtf8Replaced", "info g\xFFh\xC0\xAFi\xED\xA0\x80j\xF4\x90\x80\x80\n",
                     "g" + replacement + "h" + replacement + replacement + "i" + replacement + replacement +
                         replacement + "j" + replacement + replacement + replacement + replacement + "\n"},
        ProtocolCase{"CtrlZIsText", "info g\x1Ah\nresult ok\n", "g\xE2\x90\x9Ah" + spaces(53) + ok + "\n"},
        ProtocolCase{"ControlCharactersShownNotObeyed", "info a\x1B[31mb\x07\n", "a\xE2\x90\x9B[31mb\xE2\x90\x87\n"},
        ProtocolCase{"TitleClipboardAndDeviceControlShownNotObeyed", "info \x1B]0;t\x07\x1B]52;c;aGk=\x1B\\\x1BPq\x1B\\\n",
                     "\xE2\x90\x9B]0;t\xE2\x90\x87\xE2\x90\x9B]52;c;aGk=\xE2\x90\x9B\\\xE2\x90\x9BPq\xE2\x90\x9B\\\n"},
        ProtocolCase{"C1ControlsShownNotObeyed", "info \xC2\x9B" "2J\xC2\x85\n", "M-^[2JM-^E\n"},
        ProtocolCase{"ByteOrderMarkAtTheStartSkipped", "\xEF\xBB\xBFinfo a\n", "a\n"}),
    [](const auto& instance) { return caseName(instance.param.name); });

// --- Rejected lines -------------------------------------------------------------------------

struct RejectionCase {
  const char* name;
  std::string line;
  // What follows "nuv_host: standard input:2: " in the report.
  std::string reason;
};

void PrintTo(const RejectionCase& c, std::ostream* out) { *out << c.name; }

class RejectedLine : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(RejectedLine, IsReportedWithItsSourceAndNumberAndTheRestGoesOn) {
  // The rejected line stands second, between two good ones, so that the report must say 2 and both
  // neighbours must still appear. The tag belongs to "after", five columns and 51 spaces.
  const HostRun run = runHost({}, "info before\n" + GetParam().line + "\ninfo after\nresult ok\n");

  EXPECT_EQ(run.errors, "nuv_host: standard input:2: " + GetParam().reason + "\n");
  EXPECT_EQ(run.output, "before\nafter" + spaces(51) + ok + "\n");
  EXPECT_EQ(run.exitCode, 1);
}

// The NUL case gives its length, 8, because a string made from the bare literal would end at the
// NUL. Bytes count from 1: "info a" fills 1 to 6, so the NUL is byte 7. In the escaped case the
// word ends at the space, and both its control characters are spelled out in the report.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RejectedLine,
    ::testing::Values(
        RejectionCase{"UnknownEventWord", "notice x",
                      "unknown event word \"notice\" (expected error, warning, info, debug or result)"},
        RejectionCase{"WhiteSpaceBeforeTheWord", " info x", "white space before the event word"},
        RejectionCase{"MissingResultWord", "result", "missing result word (expected ok or fail)"},
        RejectionCase{"InvalidResultWord", "result passed", "invalid result word \"passed\" (expected ok or fail)"},
        RejectionCase{"NulCharacter", std::string("info a\0b", 8), "NUL character at byte 7"},
        RejectionCase{"TerminalSequenceInTheWordEscaped", "\x1B]0;owned\x07 x",
                      "unknown event word \"\\x1b]0;owned\\x07\" (expected error, warning, info, debug or result)"}),
    [](const auto& instance) { return caseName(instance.param.name); });

TEST(HostInput, CountsEveryLineAndReportsEachRejectedOne) {
  const HostRun run = runHost({}, "# a\r\n\r\nbad1\r\ninfo a\r\n\nresult\nresult ok\n");

  EXPECT_EQ(run.errors, "nuv_host: standard input:3: unknown event word \"bad1\" (expected error, warning, info, debug "
                        "or result)\nnuv_host: standard input:6: missing result word (expected ok or fail)\n");
  EXPECT_EQ(run.output, "a" + spaces(55) + ok + "\n");
  EXPECT_EQ(run.exitCode, 1);
}

// --- Where the events come from -------------------------------------------------------------

TEST(HostInput, ReadsTheNamedFileInsteadOfStandardInput) {
  const TemporaryFile events("HostProgramTests events.txt", "info from the file\nnotice\n");

  // Standard input holds an event too, so the output tells which of the two was read.
  const HostRun run = runHost({events.path}, "info from standard input\n");

  EXPECT_EQ(run.output, "from the file\n");
  EXPECT_EQ(run.errors, "nuv_host: " + events.path +
                            ":2: unknown event word \"notice\" (expected error, warning, info, debug or result)\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(HostInput, TakesFileNamesBeyondAscii) {
  // The name has two-byte and three-byte UTF-8 characters, which must survive the command line as
  // well as the opening of the file.
  const TemporaryFile events("HostProgramTests \xC3\xA9v\xC3\xA9nements \xE2\x9C\x93.txt", "info read\n");

  const HostRun run = runHost({events.path});

  EXPECT_EQ(run.output, "read\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

struct UnreadableCase {
  const char* name;
  std::string path;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableInput : public ::testing::TestWithParam<UnreadableCase> {};

// Standard input holds a good event, so the empty output also shows that the host does not turn to
// it when the named file fails.
TEST_P(UnreadableInput, EndsTheHostNamingTheFileAndWhy) {
  const HostRun run = runHost({GetParam().path}, "info from standard input\n");

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  // "cannot open PATH: reason", or "cannot read PATH: reason" where a folder opens as a file.
  const std::string opening = "nuv_host: cannot open " + GetParam().path + ": ";
  // As long as the text above, "open" and "read" having four letters each, so the size check below
  // serves both.
  const std::string reading = "nuv_host: cannot read " + GetParam().path + ": ";
  EXPECT_TRUE(run.errors.rfind(opening, 0) == 0 || run.errors.rfind(reading, 0) == 0) << run.errors;
  // One more than the prefix for the line end: a report that stopped after the colon would have
  // just that size.
  EXPECT_GT(run.errors.size(), opening.size() + 1) << "no reason given";
  // The first line end must also be the last byte, so a reason spread over two lines fails.
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
}

// GoogleTest calls for these values when it registers the parameterized tests, not while this
// file's globals are set up, so testsFolder, defined in another file, has its value by then. The
// folder case drops the "/" at the end.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableInput,
                         ::testing::Values(UnreadableCase{"MissingFile", testsFolder + "no such events.txt"},
                                           UnreadableCase{"MissingFileBeyondAscii",
                                                          testsFolder + "\xE2\x9C\x97 missing.txt"},
                                           UnreadableCase{"Folder", testsFolder.substr(0, testsFolder.size() - 1)}),
                         [](const auto& instance) { return caseName(instance.param.name); });

TEST(HostInput, FileThatIsNotTextIsReportedLineByLineAndShownSafely) {
  std::string bytes;
  // As 167 is odd, value * 167 takes each byte value once in a round, and round * 31 starts every
  // round at another one. That makes 64 * 256 = 16384 bytes in which each value appears 64 times,
  // line feeds and NULs included, with different neighbours than in plain counting order.
  for (int round = 0; round < 64; ++round) {
    for (int value = 0; value < 256; ++value)
      bytes += static_cast<char>((value * 167 + round * 31) % 256);
  }
  const TemporaryFile file("binary.bin", bytes);

  const HostRun run = runHost({file.path});

  EXPECT_EQ(run.exitCode, 1);
  // Only the file's name and the colon are looked for, as the number of rejected lines is of no
  // interest here.
  EXPECT_NE(run.errors.find("binary.bin:"), std::string::npos);
  for (const char c : run.output) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // An assertion that stops the test, since one wrong byte may well be followed by thousands.
    ASSERT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << "control byte " << int(byte) << " written";
    ASSERT_NE(byte, 0x7F);
  }
  // U+0080 to U+009F are "\xC2" and a byte from 0x80 to 0x9F in UTF-8. A "\xC2" at the very end
  // fails as well: the string gives '\0' for the place after its last character.
  for (std::size_t at = run.output.find('\xC2'); at != std::string::npos; at = run.output.find('\xC2', at + 1))
    ASSERT_FALSE(static_cast<unsigned char>(run.output[at + 1]) < 0xA0) << "C1 control written";
  // Reports are held to more than the log is: printable ASCII and line ends, so neither a tab nor
  // a byte of a UTF-8 character may appear as it stands.
  for (const char c : run.errors) {
    const unsigned char byte = static_cast<unsigned char>(c);
    ASSERT_TRUE((byte >= 0x20 && byte < 0x7F) || c == '\n') << "byte " << int(byte) << " in a report";
  }
}

TEST(HostInput, ReplaysALongLineAsOneMessageAPieceLosingNothing) {
  // The first piece would end inside the "\xC3\xA9" that starts the second, the last is
  // followed by the line's "\r\n".
  const std::size_t piece = nuv_host::longestLinePiece;
  // "info " and these come to 5 + (piece - 6) = piece - 1 bytes, so the "\xC3" would be the last
  // byte of the first piece and its "\xA9" the first of the next. The first piece must therefore
  // end one byte early.
  const std::string first(piece - 6, 'a');
  // Two bytes and piece - 2 more fill the second piece exactly.
  const std::string second = "\xC3\xA9" + std::string(piece - 2, 'b');
  const std::string third(piece, 'c');

  const HostRun run = runHost({}, "info " + first + second + third + "\r\nresult ok\n");

  // Compared inside EXPECT_TRUE so that a failure prints the size and not the whole text. The tag
  // has a row of its own because the last piece is wider than 48 columns.
  EXPECT_TRUE(run.output == first + "\n" + second + "\n" + third + "\n" + spaces(56) + ok + "\n")
      << "output of " << run.output.size() << " bytes";
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(HostInput, CutsAWordOfOneMebibyteShortInItsReport) {
  const HostRun run = runHost({}, std::string(1u << 20, 'w') + " x\ninfo after\n");

  EXPECT_EQ(run.errors, "nuv_host: standard input:1: unknown event word \"" + std::string(32, 'w') +
                            "\"... (expected error, warning, info, debug or result)\n");
  EXPECT_EQ(run.output, "after\n");
  EXPECT_EQ(run.exitCode, 1);
}

// --- The command line -----------------------------------------------------------------------

using command_line_cases::ParsedCase;
using command_line_cases::UsageErrorCase;

class UsageError : public ::testing::TestWithParam<UsageErrorCase> {};

// The event on standard input would show in the output had the host gone on to replay it.
TEST_P(UsageError, EndsTheHostBeforeItReadsOrLoadsAnything) {
  const HostRun run = runHost(GetParam().arguments, "info from standard input\n");

  EXPECT_EQ(run.errors, "nuv_host: " + GetParam().message + " (see nuv_host --help)\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsageError, ::testing::ValuesIn(command_line_cases::usageErrorCases),
                         [](const auto& instance) { return caseName(instance.param.name); });

class HelpOrVersion : public ::testing::TestWithParam<ParsedCase> {};

TEST_P(HelpOrVersion, IsPrintedOnStandardOutputAndNothingElseIsDone) {
  testing_support::ChildOptions options;
  options.standardInput = "info not replayed\n";
  // Run without runHost, so that standard output is captured by runProgram and not sent to a file.
  const testing_support::ChildResult run = testing_support::runProgram(hostFile, GetParam().arguments, options);

  // The cases come from the tests of the command-line parser; the mode each expects there tells
  // which of the two texts the program must print.
  const bool printsHelp = std::holds_alternative<nuv_host::HelpMode>(GetParam().expected.mode);
  EXPECT_EQ(run.standardOutput, printsHelp ? nuv_host::usageText() : "nuv_host " NUV_VERSION "\n");
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitCode, 0);
}

// The list comes from a function and not a constant, so it is built when GoogleTest asks for the
// values.
INSTANTIATE_TEST_SUITE_P(Cases, HelpOrVersion, ::testing::ValuesIn(command_line_cases::helpAndVersionCases()),
                         [](const auto& instance) { return caseName(instance.param.name); });

// --- Standard output that cannot take the text -------------------------------------------

TEST(HostOutput, ClosedStandardOutputEndsTheHostWithAMessage) {
  testing_support::ChildOptions options;
  options.standardInput = "info never shown\n";
  // Closed altogether, unlike a pipe whose reader has gone: the host must say so, as otherwise the
  // events would be lost without a word.
  options.standardOutputClosed = true;
  const testing_support::ChildResult run = testing_support::runProgram(hostFile, {}, options);

  EXPECT_EQ(run.standardError, "nuv_host: standard output is closed: nothing would be shown\n");
  EXPECT_EQ(run.exitCode, 2);
}

class GoneReader : public ::testing::TestWithParam<Arguments> {};

TEST_P(GoneReader, EndsTheHostQuietlyAsAWriterToAClosedPipeEnds) {
  testing_support::ChildOptions options;
  options.standardOutputReaderGone = true;
  options.standardInput = "info a\nresult ok\n";

  const testing_support::ChildResult run = testing_support::runProgram(hostFile, GetParam(), options);

  EXPECT_EQ(run.standardError, "");
  // The status has to be the host's own. A process that SIGPIPE really ended would have a signal
  // here, and a shell alone would turn that into 141.
  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  // What a shell gives a process that SIGPIPE ended, 128 + 13; Windows has no such signal.
  EXPECT_EQ(run.exitCode, windows ? 1 : 141);
}

// The empty list replays standard input. With the demo, the help and a run, that covers four ways
// the host comes to write to standard output.
INSTANTIATE_TEST_SUITE_P(Cases, GoneReader,
                         ::testing::Values(Arguments{"--demo"}, Arguments{"--help"}, Arguments{},
                                           Arguments{"run", "Never shown", "--", commandFile, "exit", "0"}),
                         [](const auto& instance) {
                           // Names are made from the first argument: none gives "Replay", "run"
                           // gives "Run", and "--demo" loses its dashes, which GoogleTest does not
                           // allow in a name. Two cases with the same first argument would clash.
                           return instance.param.empty() ? std::string("Replay")
                                  : instance.param[0] == "run" ? std::string("Run")
                                                               : instance.param[0].substr(2);
                         });

struct WriteFailureCase {
  const char* name;
  Arguments arguments;
  std::string input;
  // Where standard output goes; the test itself never reads it back.
  std::string outputFile;
  // Opens the file for reading only, so that opening succeeds and it is the writing that fails.
  bool readOnly;
  std::string cause; ///< The C library's words natively; on Windows the system error code.
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) { *out << c.name; }

class RefusedWrite : public ::testing::TestWithParam<WriteFailureCase> {};

/// What a file refusing every write says natively, and under Windows.
const std::string fullDevice = windows ? "Z:\\dev\\full" : "/dev/full";
// On Linux /dev/full can be opened like any file, and each write to it then fails for want of
// space, which gives the failure without filling a disk.
const std::string diskFull = windows ? "(error 112)" : "No space left on device";
// POSIX reports a write to a descriptor that is not open for writing as a bad descriptor, though
// the descriptor itself is open.
const std::string writeRefused = windows ? "(error 5)" : "Bad file descriptor";

TEST_P(RefusedWrite, EndsTheHostWithStatus2AndOneLineNamingTheCause) {
  testing_support::ChildOptions options;
  options.standardOutputFile = GetParam().outputFile;
  options.standardOutputReadOnly = GetParam().readOnly;

  const HostRun run = runHost(GetParam().arguments, GetParam().input, options);

  const std::string start = "nuv_host: standard output: ";
  // Only the start and the end of the line are fixed; what the host says between them is left
  // open.
  EXPECT_EQ(run.errors.rfind(start, 0), 0u) << run.errors;
  const std::string end = GetParam().cause + "\n";
  // The size is checked first: on a shorter report the subtraction would wrap round and compare
  // would throw.
  EXPECT_TRUE(run.errors.size() >= end.size() && run.errors.compare(run.errors.size() - end.size(), end.size(), end) == 0)
      << run.errors;
  // This also catches a replay that goes on after the failure, since the "bogus" line would then
  // add a report of its own.
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
  EXPECT_EQ(run.exitCode, 2) << "ended by a signal, or reported success";
}

// The line after the events is rejected only if the host went on reading after the failure.
const std::string eventsThenABadLine = "info a\nresult ok\ninfo b\nbogus\n";

// The two replay cases end their input with a line the host would reject, while the demo, the help
// and the version need no input. The read-only cases share one file name, which does no harm as
// nothing can be written to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWrite,
    ::testing::Values(
        WriteFailureCase{"FullDeviceDemo", {"--demo"}, "", fullDevice, false, diskFull},
        WriteFailureCase{"FullDeviceHelp", {"--help"}, "", fullDevice, false, diskFull},
        WriteFailureCase{"FullDeviceVersion", {"--version"}, "", fullDevice, false, diskFull},
        WriteFailureCase{"FullDeviceReplayStopsAtTheFirstFailure", {}, eventsThenABadLine, fullDevice, false, diskFull},
        WriteFailureCase{"ReadOnlyDemo", {"--demo"}, "", scratchFolder() + "read-only", true, writeRefused},
        WriteFailureCase{"ReadOnlyHelp", {"--help"}, "", scratchFolder() + "read-only", true, writeRefused},
        WriteFailureCase{"ReadOnlyReplayStopsAtTheFirstFailure", {}, eventsThenABadLine, scratchFolder() + "read-only", true,
                         writeRefused}),
    [](const auto& instance) { return caseName(instance.param.name); });

TEST(HostOutput, AFileSizeLimitEndsTheReplayWithStatus2AndTheFileCutAtTheLimit) {
  if (windows)
    GTEST_SKIP() << "a file-size limit is a POSIX resource limit; tests/host/wine-unix-streams.sh covers Wine";
  testing_support::ChildOptions options;
  // A row here is 56 columns, the tag's 8 and a line end, 65 bytes. The limit falls one byte into
  // the 64th row, 63 * 65 being 4095, long before the 20000 events are through.
  options.fileSizeLimit = 4096;
  std::string input;
  for (int i = 0; i < 20000; ++i)
    input += "info message " + std::to_string(i) + "\nresult ok\n";
  // Would be reported as a second line if the host read on to the end.
  input += "bogus\n";

  const HostRun run = runHost({}, input, options);

  // By default a process that exceeds the limit is ended by SIGXFSZ; the host must get past that
  // and report the failed write itself.
  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.errors, "nuv_host: standard output: File too large\n");
  EXPECT_EQ(run.exitCode, 2);
  // Exactly the limit: what fitted of the last write is kept, even though it ends within a row.
  EXPECT_EQ(run.output.size(), 4096u);
}

// --- Standard error where standard output goes --------------------------------------------

/// How both streams reach one place: "> file 2>&1" or "2>&1 | reader".
enum class SharedPlace { File, Pipe };

// Used for the tuples of the parameterized tests and, through PrintToString, for the message of
// the plain one below.
void PrintTo(SharedPlace place, std::ostream* out) { *out << (place == SharedPlace::File ? "file" : "pipe"); }

/// Everything the host wrote to the one place both its streams go to.
std::string bothStreams(const Arguments& arguments, SharedPlace place) {
  testing_support::ChildOptions options;
  // Both streams share one destination, so the order of the bytes is the order in which the host
  // wrote them.
  options.standardErrorToOutput = true;
  if (place == SharedPlace::Pipe)
    return testing_support::runProgram(hostFile, arguments, options).standardOutput;
  options.standardOutputFile = scratchFolder() + "both streams";
  // The result is left aside: runHost returns no output for a file the caller named, so the text
  // is read from the file next.
  runHost(arguments, "", options);
  return readFile(options.standardOutputFile);
}

// Each report case is run once for each place, as the host may treat a file and a pipe
// differently.
class ReportsBesideTheLog : public ::testing::TestWithParam<std::tuple<screen_cases::ReportCase, SharedPlace>> {};

TEST_P(ReportsBesideTheLog, StandOnRowsOfTheirOwnAndNeverMoveATag) {
  const screen_cases::ReportCase& c = std::get<0>(GetParam());
  const TemporaryFile events("shared events.txt", c.input);

  const std::string written = bothStreams({events.path}, std::get<1>(GetParam()));

  // The reports name the events file, whose path is known only now, so the expected rows are made
  // here.
  EXPECT_EQ(rowsOfText(written), screen_cases::rowsOf(c, events.path)) << written;
  // Stops the test, because back() on an empty string is undefined.
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n') << "the last row is left open";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportsBesideTheLog,
                         ::testing::Combine(::testing::ValuesIn(screen_cases::reportCases),
                                            ::testing::Values(SharedPlace::File, SharedPlace::Pipe)),
                         [](const auto& instance) {
                           // The place is added because each report case occurs twice and names
                           // must differ.
                           return std::string(std::get<0>(instance.param).name) +
                                  (std::get<1>(instance.param) == SharedPlace::File ? "_File" : "_Pipe");
                         });

// A plain test may share the name of the parameterized suite, whose instances GoogleTest lists
// under "Cases/ReportsBesideTheLog".
TEST(ReportsBesideTheLog, ARunsFailureStandsBelowTheOutputItShows) {
  for (const SharedPlace place : {SharedPlace::File, SharedPlace::Pipe})
    EXPECT_EQ(rowsOfText(bothStreams(screen_cases::failingRun(), place)), screen_cases::failingRunRows())
        << testing::PrintToString(place);
}

// --- What the file held before ---------------------------------------------------------------

struct FileStartCase {
  const char* name;
  std::string before; ///< The file's bytes when the host starts.
  bool appended;      ///< Opened to write after them, else emptied.
  // The whole file, with the bytes from before where they were kept.
  std::string after;
};

void PrintTo(const FileStartCase& c, std::ostream* out) { *out << c.name; }

class FileStart : public ::testing::TestWithParam<FileStartCase> {};

TEST_P(FileStart, TheFirstMessageEndsAnOpenRowAndAddsNoEmptyOne) {
  const std::string path = scratchFolder() + "file start";
  // The stream is closed at the end of this statement, before the host opens the same file. A file
  // left by an earlier case is overwritten.
  std::ofstream(fileSystemPath(path), std::ios::binary) << GetParam().before;
  testing_support::ChildOptions options;
  options.standardOutputFile = path;
  options.standardOutputAppended = GetParam().appended;

  // The result holds no output, as the options name the file; the file itself is compared.
  runHost({}, "info a\nresult ok\n", options);

  EXPECT_EQ(readFile(path), GetParam().after);
}

// A line end is added only where the last row is open: "open" becomes "open\na", while "line\n" is
// followed by "a" at once. A file holding just "\n" keeps its one empty row and gets no second.
// "old text" is gone because the file is emptied at opening.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileStart,
    ::testing::Values(FileStartCase{"Emptied", "old text", false, "a" + spaces(55) + ok + "\n"},
                      FileStartCase{"AppendedToAnEmptyFile", "", true, "a" + spaces(55) + ok + "\n"},
                      FileStartCase{"AppendedAfterAWholeLine", "line\n", true, "line\na" + spaces(55) + ok + "\n"},
                      FileStartCase{"AppendedAfterAnOpenRow", "open", true, "open\na" + spaces(55) + ok + "\n"},
                      FileStartCase{"AppendedAfterAnEmptyRowOfItsOwn", "\n", true, "\na" + spaces(55) + ok + "\n"}),
    [](const auto& instance) { return caseName(instance.param.name); });

// --- Lines of any length in little memory ------------------------------------------------

/// A limit on the address space a few MiB above what the host needs, below what a long line
/// would take held whole.
testing_support::ChildOptions littleMemory() {
  testing_support::ChildOptions options;
  // 24 MiB; the suffix makes the shift a 64-bit one.
  options.addressSpaceLimit = 24ull << 20;
  return options;
}

/// More than the whole address space the host is given.
const std::size_t piecesOfTheLongLine = 32;

/// The length of each row of the text, the rows parted by "\n".
std::vector<std::size_t> rowLengths(std::string_view text) {
  std::vector<std::size_t> rows;
  for (std::size_t at = 0; at <= text.size();) {
    // The last row has no "\n" after it, so the search finds nothing and the end of the text is
    // taken. "xx\nx" gives 2 and 1; a text ending in "\n" would give a further row of 0, and an
    // empty one a single 0.
    const std::size_t rowEnd = std::min(text.find('\n', at), text.size());
    rows.push_back(rowEnd - at);
    at = rowEnd + 1;
  }
  return rows;
}

/// The rows a line of `length` bytes makes, logged a piece a row, when the first `lead`
/// bytes of it are not shown ("info ", say).
std::vector<std::size_t> rowsOfALongLine(std::size_t length, std::size_t lead) {
  const std::size_t piece = nuv_host::longestLinePiece;
  // Were a piece 10 bytes, a line of 25 with a lead of 5 would start as {10, 10}, gain the
  // remaining 5, and lose the lead from its first row: {5, 10, 5}.
  std::vector<std::size_t> rows(length / piece, piece);
  if (length % piece != 0)
    rows.push_back(length % piece);
  // Needs a line of at least one byte, whose first piece is no shorter than the lead. The lead
  // counts towards the first piece although it is not shown.
  rows.front() -= lead;
  return rows;
}

/// Checks that the output is `start`, the rows of a long line of "x" shown in pieces, then
/// `end`.
void expectALongLineInPieces(const std::string& output, const std::string& start, std::size_t length,
                             std::size_t lead, const std::string& end) {
  // Keeps the subtractions below from wrapping round. The assertion leaves only this function, so
  // the calling test goes on.
  ASSERT_GT(output.size(), start.size() + end.size());
  EXPECT_EQ(output.substr(0, start.size()), start);
  EXPECT_EQ(output.substr(output.size() - end.size()), end);
  // A view, so that the long text is not copied; it must not outlive the output.
  const std::string_view text =
      std::string_view(output).substr(start.size(), output.size() - end.size() - start.size());
  EXPECT_EQ(text.find_first_not_of("x\n"), std::string_view::npos);
  // Lengths are compared, not the text, so a failure prints a short list of numbers. With the
  // check above they fix the text completely.
  EXPECT_EQ(rowLengths(text), rowsOfALongLine(length, lead));
}

TEST(LongLine, OfAMessageIsReplayedAPieceARowInLittleMemory) {
  // A sanitizer such as AddressSanitizer reserves address space far beyond the limit for its own
  // records, so the host could not run under it.
  if (windows || testing_support::sanitized)
    GTEST_SKIP() << "needs a limit on the address space: POSIX, and no sanitizer's runtime";
  const std::string line = "info " + std::string(piecesOfTheLongLine * nuv_host::longestLinePiece, 'x');

  const HostRun run = runHost({}, "info before\n" + line + "\ninfo after\nresult ok\n", littleMemory());

  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
  // The line is 32 pieces and the 5 bytes of "info ", so there are 33 rows: the first 5 bytes
  // short, the last only 5 long. The end starts with "\n", which closes the last of them, as
  // rowLengths would count a row of 0 after it.
  expectALongLineInPieces(run.output, "before\n", line.size(), 5, "\nafter" + spaces(51) + ok + "\n");
}

// A line longer than the address space the host is given, made as it is read so that no
// process holds it: the host holds a few MiB of it at a time.
const std::size_t hugeLine = piecesOfTheLongLine * nuv_host::longestLinePiece + 1;
// The zeros are turned into "x" because a NUL would get the line rejected. The doubled backslash
// leaves '\0' for tr to read.
const std::string writeTheHugeLine = "head -c " + std::to_string(hugeLine) + " /dev/zero | tr '\\0' x";

TEST(LongLine, LongerThanTheAddressSpaceFromAPipeIsReplayedInAFewMebibytes) {
  if (windows || testing_support::sanitized)
    GTEST_SKIP() << "needs a limit on the address space: POSIX, and no sanitizer's runtime";
  // The limit is set on the shell, and the programs it starts inherit it, the host among them.
  testing_support::ChildOptions options = littleMemory();
  options.standardOutputFile = scratchFolder() + "huge line replayed";
  options.workingDirectory = testsFolder;
  // The shell takes the argument after the script as "$0", here the host's path; handed over that
  // way and quoted, it may hold spaces or other characters the shell would act on.
  const std::string pipeline = "{ echo 'info before'; printf 'info '; " + writeTheHugeLine +
                               "; printf '\\ninfo after\\nresult ok\\n'; } | \"$0\"";

  const testing_support::ChildResult run = testing_support::runProgram("/bin/sh", {"-c", pipeline, hostFile}, options);

  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.exitCode, 0);
  // The line has "info " before its 32 pieces and 1 byte, so the last row is 6 bytes long and the
  // first 5 short.
  expectALongLineInPieces(readFile(options.standardOutputFile), "before\n", hugeLine + 5, 5,
                          "\nafter" + spaces(51) + ok + "\n");
  // Removed at once, as the file holds the whole line and the scratch folder otherwise goes only
  // when the process ends.
  std::filesystem::remove(fileSystemPath(options.standardOutputFile));
}

TEST(LongLine, LongerThanTheAddressSpaceFromACommandIsShownInAFewMebibytes) {
  if (windows || testing_support::sanitized)
    GTEST_SKIP() << "needs a limit on the address space: POSIX, and no sanitizer's runtime";
  // All of it kept, so that all of it is shown; the time left out, as it depends on the machine.
  const HostRun run = runHost({"run", "--no-time", "--keep-output", "1G", "Huge", "--", "/bin/sh", "-c",
                               writeTheHugeLine + "; exit 1"},
                              "", littleMemory());

  // The command ends with status 1, and its output is expected below the failed step without
  // --show-output being given.
  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.errors, "nuv_host: /bin/sh exited with status 1\n");
  EXPECT_EQ(run.exitCode, 1);
  // A command's output has no event word, so the lead is 0 and the first row is a full piece. The
  // 33rd holds the single byte left over.
  expectALongLineInPieces(run.output, "Huge" + spaces(52) + fail + "\n", hugeLine, 0, "\n");
}

struct RejectedLineCase {
  const char* name;
  std::string line;
  // What follows the source and the line number in the report.
  std::string reason;
};

void PrintTo(const RejectedLineCase& c, std::ostream* out) { *out << c.name; }

class LongRejectedLine : public ::testing::TestWithParam<RejectedLineCase> {};

TEST_P(LongRejectedLine, IsRejectedOnceInLittleMemoryAndTheLinesAfterItAreReplayed) {
  if (windows || testing_support::sanitized)
    GTEST_SKIP() << "needs a limit on the address space: POSIX, and no sanitizer's runtime";
  const HostRun run = runHost({}, "info before\n" + GetParam().line + "\ninfo after\nresult ok\n", littleMemory());

  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.errors, "nuv_host: standard input:2: " + GetParam().reason + "\n");
  EXPECT_EQ(run.output, "before\nafter" + spaces(51) + ok + "\n");
  EXPECT_EQ(run.exitCode, 1);
}

// Both lines are 32 MiB, 32 << 20 bytes, against the 24 MiB of address space the host has. One is
// rejected only for its word, which the report cuts to 32 characters, the other at its very first
// byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongRejectedLine,
    ::testing::Values(RejectedLineCase{"EventWord", std::string(piecesOfTheLongLine << 20, 'w'),
                                       "unknown event word \"" + std::string(32, 'w') +
                                           "\"... (expected error, warning, info, debug or result)"},
                      // What an endless input of zeros, such as /dev/zero, starts with.
                      RejectedLineCase{"NulBytes", std::string(piecesOfTheLongLine << 20, '\0'),
                                       "NUL character at byte 1"}),
    [](const auto& instance) { return caseName(instance.param.name); });

// --- Reports never drive the terminal ----------------------------------------------------

/// True when the text holds no byte a terminal obeys: no C0 control but the final line end,
/// no DEL, no C1 control in UTF-8.
bool isSafeReport(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A line end anywhere else counts as a control, since it would let outside text begin a line
    // that looks like a report of its own.
    const bool finalLineEnd = byte == '\n' && i + 1 == text.size();
    if ((byte < 0x20 && !finalLineEnd) || byte == 0x7F)
      return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return false;
  }
  return true;
}

struct EscapeCase {
  const char* name;
  Arguments arguments;
  std::string start; ///< What the report starts with, escaped.
  std::string shown; ///< What else it must hold, escaped.
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class EscapedReport : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedReport, ShowsOutsideTextWithEveryControlEscaped) {
  const HostRun run = runHost(GetParam().arguments, "info x\n");

  EXPECT_EQ(run.errors.rfind("nuv_host: " + GetParam().start, 0), 0u) << run.errors;
  // An empty `shown` is found in any text, so those cases rest on the start alone.
  EXPECT_NE(run.errors.find(GetParam().shown), std::string::npos) << run.errors;
  EXPECT_TRUE(isSafeReport(run.errors)) << run.errors;
  EXPECT_EQ(run.exitCode, 2);
}

// Each control is written as a backslash, "x" and two hex digits, a byte at a time: "\xC2\x9B"
// becomes \xc2\x9b. The module's path is checked in two parts because the host reports it in full,
// which may put more in front of "x". The name with a line end tries to pass off its second half
// as a message of the host's.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapedReport,
    ::testing::Values(
        EscapeCase{"FileNameSettingTheTitle", {"/nonexist\x1B]2;PWNED\x07"}, "cannot open /nonexist\\x1b]2;PWNED\\x07: ",
                   "PWNED"},
        EscapeCase{"ModulePathWritingTheClipboard", {"--module", "/x\x1B]52;c;cHduZWQ=\x07"}, "cannot load module ",
                   "x\\x1b]52;c;cHduZWQ=\\x07: "},
        EscapeCase{"OptionClearingTheScreen", {"--x\x1B[2J"}, "unknown option \"--x\\x1b[2J\" (see nuv_host --help)",
                   ""},
        // Windows hands arguments over as UTF-16, where a byte that is not UTF-8 is U+FFFD already.
        EscapeCase{"C1ControlAndInvalidUtf8", {"--\xC2\x9B" "2J\xFF"},
                   "unknown option \"--\\xc2\\x9b2J" + (windows ? replacement : "\\xff") + "\"", ""},
        EscapeCase{"LineEndInAName", {"/nonexist\nnuv_host: all is well"}, "cannot open /nonexist\\x0anuv_host: all is well: ",
                   ""}),
    [](const auto& instance) { return caseName(instance.param.name); });

// --- Modules --------------------------------------------------------------------------------

/// The file name `path` ends with.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// `fullPath` is the path as the report gives it, which may differ from the argument. The empty
// output shows that the event on standard input was not replayed.
void expectLoadFailure(const HostRun& run, const std::string& fullPath) {
  const std::string start = "nuv_host: cannot load module " + fullPath + ": ";
  EXPECT_EQ(run.errors.rfind(start, 0), 0u) << run.errors;
  EXPECT_GT(run.errors.size(), start.size() + 1) << "no reason given";
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
  EXPECT_EQ(run.errors.find('%'), std::string::npos) << "an insert of the system's message left: " << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.exitCode, 2);
}

TEST(HostModules, MissingModuleEndsTheHostNamingItsPathAndThePlatformsReason) {
  // Takes the plug-in's extension, so that the name looks like a module on each platform and only
  // its absence can be the reason.
  const std::string missing = testsFolder + "no_such_module" + pluginFile.substr(pluginFile.rfind('.'));
  expectLoadFailure(runHost({"--module", missing}, "info x\n"), missing);
}

TEST(HostModules, AFileThatIsNoModuleEndsTheHostWithThePlatformsReason) {
  const TemporaryFile text("not a module.txt", "just text\n");
  std::string fullPath = text.path;
  if (windows)
    std::replace(fullPath.begin(), fullPath.end(), '/', '\\');
  expectLoadFailure(runHost({"--module", text.path}, "info x\n"), fullPath);
}

TEST(HostModules, RelativePathIsTakenFromTheCurrentDirectoryNeverSearchedFor) {
  // The plug-in lies beside the core the host links, where a search would find it; the
  // tests' folder, the current directory, has none.
  expectLoadFailure(runHost({"--module", fileName(pluginFile)}, "info x\n"), testsFolder + fileName(pluginFile));

  // The same file, named through its folder relative to the current one, does load, so the failure
  // above came from the bare name and not from the module.
  const HostRun run = runHost({"--module", NUV_LIBRARY_FOLDER + fileName(pluginFile)}, "info x\n");
  EXPECT_EQ(run.output, "x\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(HostModules, EveryNamedModuleIsLoadedInOrder) {
  // Either order must show the same, each event once: a second module must not double the rows or
  // take the log away from the first.
  for (const Arguments& arguments : {Arguments{"--module", pluginFile, "--module", coreFile},
                                     Arguments{"--module", coreFile, "--module", pluginFile}}) {
    const HostRun run = runHost(arguments, "info x\nresult ok\n");
    EXPECT_EQ(run.output, "x" + spaces(55) + ok + "\n") << arguments[1];
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitCode, 0);
  }
  // A good module ahead of it does not make up for one that fails: the host ends with the report
  // and replays nothing.
  const std::string missing = testsFolder + "no_such_module";
  expectLoadFailure(runHost({"--module", pluginFile, "--module", missing}, "info x\n"), missing);
}

// --- The demo and the end -------------------------------------------------------------------

TEST(HostDemo, PlaysEveryLevelBothTagPlacementsAndAFailure) {
  const HostRun run = runHost({"--demo"}, "info not replayed\n");

  EXPECT_EQ(run.output, demoFileText);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);

  // A file shows no colour; the screen tests see each level in its own.
  std::vector<bool> levelSeen(4);
  for (const nuv_host::Event& event : nuv_host::demoEvents()) {
    // Gives null for the events that are results, which have no level.
    if (const auto* message = std::get_if<nuv_host::MessageEvent>(&event))
      levelSeen[static_cast<std::size_t>(message->level)] = true;
  }
  EXPECT_EQ(levelSeen, std::vector<bool>(4, true));
}

TEST(HostEnd, KeepingTheModulesLoadedChangesNothingTheLogShows) {
  const std::string input = "warning w\nresult fail\n";
  // A failed result is an event like any other, so the host itself still ends with status 0.
  const std::string replayed = "w" + spaces(55) + fail + "\n";
  // The demo takes no notice of the input, so one input serves both pairs.
  for (const auto& [arguments, expected] :
       {std::pair{Arguments{}, replayed}, std::pair{Arguments{"--demo"}, demoFileText}}) {
    const HostRun unloaded = runHost(arguments, input);
    Arguments keeping = arguments;
    // Added at the end, which makes it the only argument of the replay.
    keeping.push_back("--keep-loaded");

    const HostRun kept = runHost(keeping, input);

    EXPECT_EQ(unloaded.output, expected);
    EXPECT_EQ(kept.output, expected);
    EXPECT_EQ(kept.errors, "");
    EXPECT_EQ(kept.exitCode, 0);
  }
}

} // namespace
