// The shipped nuv_host, run as a child process with its standard output on a file, where the
// real core writes plain UTF-8 text: each message starts with "\n", each tag stands from
// column 56, padded with spaces.
#include "ChildProcess.h"
#include "CommandLine.h"
#include "Demo.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Ends with a path separator: names are appended to it directly, and the Folder case of
// UnreadableInput drops its last character to name the folder itself.
const std::string testsFolder = executableDirectory();
const std::string hostFile = testing_support::shippedFile(NUV_HOST_FILE);
const std::string pluginFile = testing_support::shippedFile(testing_support::pluginFileName());
const std::string coreFile = testing_support::shippedFile(NUV_CORE_FILE);

// Both tags are eight characters wide, so a tag that starts at column 56 ends at column 64;
// fileTextOf counts on that.
const std::string ok = "[  OK  ]";
const std::string fail = "[ FAIL ]";
// U+FFFD in UTF-8. The expected texts hold one for each invalid byte, so two bad bytes in a row
// give two.
const std::string replacement = "\xEF\xBF\xBD";

std::string spaces(std::size_t count) { return std::string(count, ' '); }

/// Paths are UTF-8; on Windows they are opened by their UTF-16 form.
std::filesystem::path fileSystemPath(const std::string& path) { return std::filesystem::u8path(path); }

/// A folder of this test process's own for the files it writes, so that test runs at the
/// same time never share one; removed at the end.
class ScratchFolder {
public:
  // The member path is already built when this body runs, since a member's initialiser comes
  // before the constructor's body. A folder that cannot be created throws here.
  ScratchFolder() { std::filesystem::create_directory(fileSystemPath(path)); }
  ~ScratchFolder() { std::filesystem::remove_all(fileSystemPath(path)); }
  // A copy would remove the folder at its own end, while the original was still in use.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The closing slash lets a file name be appended as it is.
  const std::string path = testsFolder + "HostProgramTests-" + std::to_string(std::random_device()()) + "/";
};

// Must stand after testsFolder: the objects of one source file are built in the order of their
// definitions, and this path is made from that string. They are destroyed in reverse, so the
// string still exists when the folder is removed.
const ScratchFolder scratch;

std::string readFile(const std::string& path) {
  // Binary mode matters on Windows, where text mode would turn "\r\n" into "\n" and hide a wrong
  // line end.
  std::ifstream in(fileSystemPath(path), std::ios::binary);
  // A file that cannot be opened gives an empty string here rather than an error.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A file in the scratch folder holding the bytes; removed at the end.
class TemporaryFile {
public:
  TemporaryFile(const std::string& name, const std::string& bytes) : path(scratch.path + name) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a test starts the host. Binary mode keeps each line end as given.
    std::ofstream(fileSystemPath(path), std::ios::binary) << bytes;
  }
  ~TemporaryFile() { std::filesystem::remove(fileSystemPath(path)); }
  // A copy would delete the file as soon as the first of the two ended.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string path;
};

struct HostRun {
  // The tests expect 0 when no line was rejected, 1 when at least one was, and 2 when the host
  // gave up because of its arguments, input file, standard output or modules.
  int exitCode;
  std::string output; ///< What reached the host's standard output file.
  std::string errors;
};

/// Runs the host in the tests' folder, away from the shipped files, so that only the
/// host's own folder can supply its default module.
HostRun runHost(const Arguments& arguments, const std::string& input = "") {
  // Every call uses this one name, so calls must follow one another; each returns the text as a
  // string before the next can replace the file.
  const std::string outputFile = scratch.path + "output";
  testing_support::ChildOptions options;
  options.standardInput = input;
  options.standardOutputFile = outputFile;
  options.workingDirectory = testsFolder;
  const testing_support::ChildResult result = testing_support::runProgram(hostFile, arguments, options);
  // The output is read only after runProgram has returned the exit code, when the host has written
  // all it will.
  return {result.exitCode, readFile(outputFile), result.standardError};
}

// Google Test makes this part of the test's name, so the names within one suite must differ and
// may hold no spaces or punctuation.
std::string caseName(const char* name) { return name; }

// --- The line protocol ----------------------------------------------------------------------

struct ProtocolCase {
  const char* name;
  std::string input;
  // The exact bytes of the output file, including the "\n" that ends the last row when anything
  // was written.
  std::string output;
};

// Google Test finds this overload by the type of its argument and prints the case's name in a
// failure; a struct without it would be shown as raw bytes.
void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.name; }

class LineProtocol : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(LineProtocol, WritesEachEventThroughTheLog) {
  const HostRun run = runHost({}, GetParam().input);

  EXPECT_EQ(run.output, GetParam().output);
  // Characters that the log replaces or makes visible are no error: nothing is reported for them
  // and the status stays 0.
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

// The spaces before a tag are 56 minus the columns of the message, not its bytes: "caf\xC3\xA9
// \xE2\x9C\x93" is 9 bytes but 6 columns, hence 50, and two wide characters take 4, hence 52. A
// tag shares the row up to 48 columns, which leaves 8 spaces; from 49 on it takes a row of its own
// after 56 spaces. A control character becomes a visible sign one column wide, so "g\x1Ah" takes 3
// columns and needs 53 spaces. The literal "\xC2\x9B" "2J" is split because a hex escape would
// otherwise take in the 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineProtocol,
    ::testing::Values(
        ProtocolCase{"NoInput", "", ""},
        ProtocolCase{"EachLevelOnARowOfItsOwn", "error e\nwarning w\ninfo i\ndebug d\n", "\ne\nw\ni\nd\n"},
        ProtocolCase{"TagBesideAShortMessage", "info text\nresult ok\n", "\ntext" + spaces(52) + ok + "\n"},
        ProtocolCase{"FailTag", "error text\nresult fail\n", "\ntext" + spaces(52) + fail + "\n"},
        ProtocolCase{"TagBesideA48ColumnMessage", "info " + std::string(48, 'x') + "\nresult ok\n",
                     "\n" + std::string(48, 'x') + spaces(8) + ok + "\n"},
        ProtocolCase{"TagAfterA49ColumnMessage", "info " + std::string(49, 'x') + "\nresult fail\n",
                     "\n" + std::string(49, 'x') + "\n" + spaces(56) + fail + "\n"},
        ProtocolCase{"ResultsWithoutMessages", "result ok\nresult fail\n", spaces(56) + ok + "\n" + spaces(56) + fail + "\n"},
        ProtocolCase{"CommentsAndBlankLinesSkipped", "# note\n\n \t \ninfo a\n#info b\n", "\na\n"},
        ProtocolCase{"CrlfLineEnds", "info a\r\nresult ok\r\n", "\na" + spaces(55) + ok + "\n"},
        ProtocolCase{"OnlyOneCarriageReturnDropped", "info a\r\r\n", "\na\xE2\x90\x8D\n"},
        ProtocolCase{"LastLineWithoutLineFeed", "debug a\nresult ok", "\na" + spaces(55) + ok + "\n"},
        ProtocolCase{"TextKeptAsItStands", "info  two  spaces  \n", "\n two  spaces  \n"},
        ProtocolCase{"TabEndsTheWord", "warning\tafter tab\n", "\nafter tab\n"},
        ProtocolCase{"EmptyMessages", "info\ndebug \nresult ok\n", "\n\n" + spaces(56) + ok + "\n"},
        ProtocolCase{"FormatCharactersAreText", "error 100% %s %d %n %ls %999999999d %%\n",
                     "\n100% %s %d %n %ls %999999999d %%\n"},
        ProtocolCase{"Utf8Text", "info caf\xC3\xA9 \xE2\x9C\x93\nresult ok\n",
                     "\ncaf\xC3\xA9 \xE2\x9C\x93" + spaces(50) + ok + "\n"},
        ProtocolCase{"WideCharactersTakeTwoColumns", "info \xF0\x9F\x98\x80\xE6\x97\xA5\nresult ok\n",
                     "\n\xF0\x9F\x98\x80\xE6\x97\xA5" + spaces(52) + ok + "\n"},
        ProtocolCase{"InvalidUtf8Replaced", "info g\xFFh\xC0\xAFi\xED\xA0\x80j\xF4\x90\x80\x80\n",
                     "\ng" + replacement + "h" + replacement + replacement + "i" + replacement + replacement +
                         replacement + "j" + replacement + replacement + replacement + replacement + "\n"},
        ProtocolCase{"CtrlZIsText", "info g\x1Ah\nresult ok\n", "\ng\xE2\x90\x9Ah" + spaces(53) + ok + "\n"},
        ProtocolCase{"ControlCharactersShownNotObeyed", "info a\x1B[31mb\x07\n", "\na\xE2\x90\x9B[31mb\xE2\x90\x87\n"},
        ProtocolCase{"TitleClipboardAndDeviceControlShownNotObeyed", "info \x1B]0;t\x07\x1B]52;c;aGk=\x1B\\\x1BPq\x1B\\\n",
                     "\n\xE2\x90\x9B]0;t\xE2\x90\x87\xE2\x90\x9B]52;c;aGk=\xE2\x90\x9B\\\xE2\x90\x9BPq\xE2\x90\x9B\\\n"},
        ProtocolCase{"C1ControlsShownNotObeyed", "info \xC2\x9B" "2J\xC2\x85\n", "\nM-^[2JM-^E\n"},
        ProtocolCase{"ByteOrderMarkAtTheStartSkipped", "\xEF\xBB\xBFinfo a\n", "\na\n"}),
    [](const auto& info) { return caseName(info.param.name); });

// --- Rejected lines -------------------------------------------------------------------------

struct RejectionCase {
  const char* name;
  // Held without its line end, which the test adds.
  std::string line;
  std::string reason;
};

void PrintTo(const RejectionCase& c, std::ostream* out) { *out << c.name; }

class RejectedLine : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(RejectedLine, IsReportedWithItsSourceAndNumberAndTheRestGoesOn) {
  // The line under test is the second of four, which gives the ":2:" in the report. The messages
  // around it show that a rejected line neither stops the run nor leaves an empty row.
  const HostRun run = runHost({}, "info before\n" + GetParam().line + "\ninfo after\nresult ok\n");

  EXPECT_EQ(run.errors, "nuv_host: standard input:2: " + GetParam().reason + "\n");
  EXPECT_EQ(run.output, "\nbefore\nafter" + spaces(51) + ok + "\n");
  // One rejected line sets the status to 1, even though the last event was "result ok".
  EXPECT_EQ(run.exitCode, 1);
}

// The NUL case passes a length of 8, since a string built from the bare literal would stop at the
// NUL. Bytes are counted from 1: "info a" fills 1 to 6, so the NUL is byte 7. In a report a
// control character is written as text such as \x1b, unlike the visible signs used in the log.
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
    [](const auto& info) { return caseName(info.param.name); });

TEST(HostInput, CountsEveryLineAndReportsEachRejectedOne) {
  const HostRun run = runHost({}, "# a\r\n\r\nbad1\r\ninfo a\r\n\nresult\nresult ok\n");

  EXPECT_EQ(run.errors, "nuv_host: standard input:3: unknown event word \"bad1\" (expected error, warning, info, debug "
                        "or result)\nnuv_host: standard input:6: missing result word (expected ok or fail)\n");
  EXPECT_EQ(run.output, "\na" + spaces(55) + ok + "\n");
  EXPECT_EQ(run.exitCode, 1);
}

// --- Where the events come from -------------------------------------------------------------

TEST(HostInput, ReadsTheNamedFileInsteadOfStandardInput) {
  const TemporaryFile events("HostProgramTests events.txt", "info from the file\nnotice\n");

  // Standard input holds a different text, so reading it by mistake would show in the output.
  const HostRun run = runHost({events.path}, "info from standard input\n");

  EXPECT_EQ(run.output, "\nfrom the file\n");
  // The path as given stands where "standard input" stands for piped events.
  EXPECT_EQ(run.errors, "nuv_host: " + events.path +
                            ":2: unknown event word \"notice\" (expected error, warning, info, debug or result)\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(HostInput, TakesFileNamesBeyondAscii) {
  // The name holds two accented letters and a check mark, so it reaches the host unharmed only if
  // the argument and the opening of the file both keep to Unicode.
  const TemporaryFile events("HostProgramTests \xC3\xA9v\xC3\xA9nements \xE2\x9C\x93.txt", "info read\n");

  const HostRun run = runHost({events.path});

  EXPECT_EQ(run.output, "\nread\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

struct UnreadableCase {
  const char* name;
  std::string path;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class UnreadableInput : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableInput, EndsTheHostNamingTheFileAndWhy) {
  const HostRun run = runHost({GetParam().path}, "info from standard input\n");

  // Status 2 sets input that could not be read apart from input with rejected lines, which gives
  // 1.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, "");
  // "cannot open PATH: reason", or "cannot read PATH: reason" where a folder opens as a file.
  const std::string opening = "nuv_host: cannot open " + GetParam().path + ": ";
  const std::string reading = "nuv_host: cannot read " + GetParam().path + ": ";
  // A search from the end that may only start at position 0 is a test for a prefix.
  EXPECT_TRUE(run.errors.rfind(opening, 0) == 0 || run.errors.rfind(reading, 0) == 0) << run.errors;
  // Both prefixes have the same length, so this one check serves either. The 1 stands for the
  // final "\n"; a larger size means that some reason follows the colon.
  EXPECT_GT(run.errors.size(), opening.size() + 1) << "no reason given";
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
}

// The Folder case strips the closing separator. Linux lets a folder be opened for reading and
// fails only at the first read, while Windows refuses the opening, hence the two wordings the test
// accepts.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableInput,
                         ::testing::Values(UnreadableCase{"MissingFile", testsFolder + "no such events.txt"},
                                           UnreadableCase{"MissingFileBeyondAscii",
                                                          testsFolder + "\xE2\x9C\x97 missing.txt"},
                                           UnreadableCase{"Folder", testsFolder.substr(0, testsFolder.size() - 1)}),
                         [](const auto& info) { return caseName(info.param.name); });

TEST(HostInput, FileThatIsNotTextIsReportedLineByLineAndShownSafely) {
  std::string bytes;
  // Since 167 is odd, it shares no factor with 256, so each round holds every byte value exactly
  // once, in an order shifted by the round. The 64 rounds make 16384 bytes with 64 line feeds
  // among them.
  for (int round = 0; round < 64; ++round) {
    for (int value = 0; value < 256; ++value)
      bytes += static_cast<char>((value * 167 + round * 31) % 256);
  }
  const TemporaryFile file("binary.bin", bytes);

  const HostRun run = runHost({file.path});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("binary.bin:"), std::string::npos);
  for (const char c : run.output) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // ASSERT stops at the first bad byte, where EXPECT could print thousands of failures.
    ASSERT_TRUE(byte >= 0x20 || c == '\n' || c == '\t') << "control byte " << int(byte) << " written";
    ASSERT_NE(byte, 0x7F);
  }
  // U+0080 to U+009F are written in UTF-8 as C2 followed by 80 to 9F, while C2 A0 and above are
  // printable. C2 only ever starts a character, so a match is never the middle of another one.
  // Should it be the last byte, the index yields the string's terminating zero and the check fails
  // as well.
  for (std::size_t at = run.output.find('\xC2'); at != std::string::npos; at = run.output.find('\xC2', at + 1))
    ASSERT_FALSE(static_cast<unsigned char>(run.output[at + 1]) < 0xA0) << "C1 control written";
  for (const char c : run.errors) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Reports are held to a narrower rule than the log: printable ASCII and line feeds, with no
    // tab and no byte above 0x7E.
    ASSERT_TRUE((byte >= 0x20 && byte < 0x7F) || c == '\n') << "byte " << int(byte) << " in a report";
  }
}

TEST(HostInput, ReplaysALineOfOneMebibyte) {
  std::string text;
  // Each piece is 17 bytes, so the loop ends at 1048577 bytes, one more than a mebibyte.
  while (text.size() < (1u << 20))
    text += "0123456789 caf\xC3\xA9 ";

  const HostRun run = runHost({}, "info " + text + "\nresult ok\n");

  // EXPECT_TRUE on a comparison keeps a failure from printing both megabyte strings; the size is
  // shown instead. The message is far wider than 48 columns, so its tag stands on the next row.
  EXPECT_TRUE(run.output == "\n" + text + "\n" + spaces(56) + ok + "\n") << "output of " << run.output.size() << " bytes";
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(HostInput, CutsAWordOfOneMebibyteShortInItsReport) {
  const HostRun run = runHost({}, std::string(1u << 20, 'w') + " x\ninfo after\n");

  // Only the first 32 characters are quoted, and the dots stand outside the quotes to show that
  // the word went on.
  EXPECT_EQ(run.errors, "nuv_host: standard input:1: unknown event word \"" + std::string(32, 'w') +
                            "\"... (expected error, warning, info, debug or result)\n");
  EXPECT_EQ(run.output, "\nafter\n");
  EXPECT_EQ(run.exitCode, 1);
}

// --- The command line -----------------------------------------------------------------------

struct UsageCase {
  const char* name;
  Arguments arguments;
  // The text between "nuv_host: " and the closing hint at --help.
  std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class UsageError : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, EndsTheHostBeforeItReadsOrLoadsAnything) {
  // The event on standard input would appear in the output if the host went on after the bad
  // arguments.
  const HostRun run = runHost(GetParam().arguments, "info from standard input\n");

  EXPECT_EQ(run.errors, "nuv_host: " + GetParam().message + " (see nuv_host --help)\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageError,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--verbose"}, "unknown option \"--verbose\""},
        UsageCase{"ModuleWithoutPath", {"--module"}, "--module needs a path"},
        UsageCase{
            "TwoInputFiles", {"a.txt", "b.txt"}, "one input file at most, yet both \"a.txt\" and \"b.txt\" were named"},
        UsageCase{"DemoWithInputFile", {"--demo", "a.txt"}, "--demo reads no input file, yet \"a.txt\" was named"}),
    [](const auto& info) { return caseName(info.param.name); });

TEST(HostHelp, PrintsTheUsageOnStandardOutputAndDoesNothingElse) {
  // The second list shows that --help wins over an option before it and over an unknown one after
  // it, which alone would be a usage error.
  for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"--demo", "--help", "--bogus"}}) {
    testing_support::ChildOptions options;
    options.standardInput = "info not replayed\n";
    const testing_support::ChildResult run = testing_support::runProgram(hostFile, arguments, options);

    // The expected text comes from the same function, linked into this test, so the usage can be
    // reworded without a change here; the next test checks what it must contain.
    EXPECT_EQ(run.standardOutput, nuv_host::usageText());
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(run.exitCode, 0);
  }
}

TEST(HostHelp, TellsTheGrammarAndTheExitStatuses) {
  const std::string usage = nuv_host::usageText();
  for (const char* part :
       {"Usage: nuv_host", "--module PATH", "--demo", "--keep-loaded", "--help", "error TEXT", "warning TEXT",
        "info TEXT", "debug TEXT", "result ok", "result fail", "\"#\"", "U+FFFD", "Exit status: 0"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// --- Standard output that cannot take the text -------------------------------------------

TEST(HostOutput, ClosedStandardOutputEndsTheHostWithAMessage) {
  testing_support::ChildOptions options;
  options.standardInput = "info never shown\n";
  // Runs the program directly, because runHost would give the host an output file.
  options.standardOutputClosed = true;
  const testing_support::ChildResult run = testing_support::runProgram(hostFile, {}, options);

  EXPECT_EQ(run.standardError, "nuv_host: standard output is closed: nothing would be shown\n");
  EXPECT_EQ(run.exitCode, 2);
}

TEST(HostOutput, ReaderThatHasGoneFailsTheWritesAndTheHostSaysSo) {
  testing_support::ChildOptions options;
  // Writing to a pipe without a reader raises SIGPIPE on POSIX systems, which ends a process by
  // default. The host has to outlive that to report the failure and exit with 2.
  options.standardOutputReaderGone = true;
  // The demo writes through the log and the help prints plain text, so both ways of writing are
  // tried.
  for (const Arguments& arguments : {Arguments{"--demo"}, Arguments{"--help"}}) {
    const testing_support::ChildResult run = testing_support::runProgram(hostFile, arguments, options);

    EXPECT_NE(run.standardError.find("nuv_host: standard output is a pipe"), std::string::npos) << run.standardError;
    EXPECT_EQ(run.exitCode, 2) << "ended by a signal, or reported success";
  }
}

// --- Modules --------------------------------------------------------------------------------

/// The file name `path` ends with.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

void expectLoadFailure(const HostRun& run, const std::string& fullPath) {
  // The report must name the full path even where the argument was relative.
  const std::string start = "nuv_host: cannot load module " + fullPath + ": ";
  EXPECT_EQ(run.errors.rfind(start, 0), 0u) << run.errors;
  EXPECT_GT(run.errors.size(), start.size() + 1) << "no reason given";
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "not one line: " << run.errors;
  // Empty output shows that no event was replayed before the module failed to load.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.exitCode, 2);
}

TEST(HostModules, MissingModuleEndsTheHostNamingItsPathAndThePlatformsReason) {
  // Borrows the plug-in's own file extension, so the name looks like a module on each platform and
  // fails only because the file is absent.
  const std::string missing = testsFolder + "no_such_module" + pluginFile.substr(pluginFile.rfind('.'));
  expectLoadFailure(runHost({"--module", missing}, "info x\n"), missing);
}

TEST(HostModules, RelativePathIsTakenFromTheCurrentDirectoryNeverSearchedFor) {
  // The plug-in lies beside the host, where a search would find it; the tests' folder, the
  // current directory, has none.
  expectLoadFailure(runHost({"--module", fileName(pluginFile)}, "info x\n"), testsFolder + fileName(pluginFile));

  // Taken from the tests' folder, this leads to the shipped files in the neighbouring bin folder,
  // so a relative path that does lead to the module works.
  const HostRun run = runHost({"--module", "../bin/" + fileName(pluginFile)}, "info x\n");
  EXPECT_EQ(run.output, "\nx\n");
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(HostModules, EveryNamedModuleIsLoadedInOrder) {
  for (const Arguments& arguments : {Arguments{"--module", pluginFile, "--module", coreFile},
                                     Arguments{"--module", coreFile, "--module", pluginFile}}) {
    const HostRun run = runHost(arguments, "info x\nresult ok\n");
    // With both modules named, in either order, the message and its tag still appear once.
    EXPECT_EQ(run.output, "\nx" + spaces(55) + ok + "\n") << arguments[1];
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exitCode, 0);
  }
  // A later module that fails ends the host too, although the one before it could be loaded.
  const std::string missing = testsFolder + "no_such_module";
  expectLoadFailure(runHost({"--module", pluginFile, "--module", missing}, "info x\n"), missing);
}

// --- The demo and the end -------------------------------------------------------------------

/// Wide ASCII text as bytes.
std::string ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

/// What the console log writes to a file for events whose texts are ASCII, a byte a column.
std::string fileTextOf(const std::vector<nuv_host::Event>& events) {
  std::string text;
  // Where the current row ends. It starts at 0, so a result that comes first gets its 56 spaces
  // without a line feed before them.
  std::size_t column = 0;
  for (const nuv_host::Event& event : events) {
    if (const auto* message = std::get_if<nuv_host::MessageEvent>(&event)) {
      text += "\n" + ascii(std::wstring(message->text.view()));
      column = message->text.size();
      continue;
    }
    // Past column 48 the tag goes to a new row. This also keeps the subtraction below from
    // wrapping round, as column is at most 48 when it is reached.
    if (column > 48) {
      text += "\n";
      column = 0;
    }
    text += spaces(56 - column) + (std::get<nuv_host::ResultEvent>(event).success ? ok : fail);
    // 56 plus the eight characters of the tag. Being above 48, it sends a second result in a row
    // to a new row.
    column = 64;
  }
  return text;
}

TEST(HostDemo, PlaysEveryLevelBothTagPlacementsAndAFailure) {
  const HostRun run = runHost({"--demo"}, "info not replayed\n");

  EXPECT_EQ(run.output, fileTextOf(nuv_host::demoEvents()) + "\n") << "the last row is ended";
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.exitCode, 0);

  // One flag for each of error, warning, info and debug. The level's value is the index, so the
  // values must stay within 0 to 3 or the write goes past the end.
  std::vector<bool> levelSeen(4);
  for (const nuv_host::Event& event : nuv_host::demoEvents()) {
    if (const auto* message = std::get_if<nuv_host::MessageEvent>(&event))
      levelSeen[static_cast<std::size_t>(message->level)] = true;
  }
  EXPECT_EQ(levelSeen, std::vector<bool>(4, true));
  EXPECT_NE(run.output.find("\n" + spaces(56) + ok), std::string::npos) << "no tag on the row after a long message";
  EXPECT_NE(run.output.find(fail), std::string::npos);
  const std::size_t tag = run.output.find(ok);
  // If no line feed comes before the tag, rfind returns npos, and adding 1 wraps to 0, the start
  // of the text.
  const std::size_t rowStart = run.output.rfind('\n', tag) + 1;
  // The demo's texts are ASCII, so a distance in bytes is also a distance in columns.
  EXPECT_EQ(tag - rowStart, 56u);
  EXPECT_NE(run.output[rowStart], ' ') << "the first tag is not beside its message";
}

TEST(HostEnd, KeepingTheModulesLoadedChangesNothingTheLogShows) {
  for (const Arguments& arguments : {Arguments{}, Arguments{"--demo"}}) {
    const std::string input = "warning w\nresult fail\n";
    const HostRun unloaded = runHost(arguments, input);
    Arguments keeping = arguments;
    keeping.push_back("--keep-loaded");

    const HostRun kept = runHost(keeping, input);

    // Two empty outputs would also be equal, so this makes sure that the comparison below has
    // something to compare.
    EXPECT_FALSE(kept.output.empty());
    EXPECT_EQ(kept.output, unloaded.output);
    EXPECT_EQ(kept.errors, "");
    EXPECT_EQ(kept.exitCode, 0);
  }
}

} // namespace
