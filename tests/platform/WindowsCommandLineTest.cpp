#include "WindowsCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

struct QuotingCase {
  const char* name;
  std::string argument;
  std::string quoted; ///< As it stands after "prog.exe ".
};

void PrintTo(const QuotingCase& c, std::ostream* out) { *out << c.name; }

class WindowsQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(WindowsQuoting, GivesWhatTheCRuntimeSplitsBackIntoTheArgument) {
  EXPECT_EQ(nuv::platform::windowsCommandLine({"prog.exe", GetParam().argument}), "prog.exe " + GetParam().quoted);
}

// The rules of the Microsoft C runtime: outside quotes, white space separates; "\"" toggles
// quoting; 2n backslashes before a quote are n backslashes and the quote counts, 2n+1 are n
// and a literal quote; backslashes before anything else are literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsQuoting,
    ::testing::Values(QuotingCase{"Plain", "abc", "abc"}, QuotingCase{"Empty", "", "\"\""},
                      QuotingCase{"Space", "a b", "\"a b\""}, QuotingCase{"Tab", "a\tb", "\"a\tb\""},
                      QuotingCase{"LineFeed", "a\nb", "\"a\nb\""},
                      QuotingCase{"Quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
                      QuotingCase{"QuoteWithoutSpace", "a\"b", "\"a\\\"b\""},
                      QuotingCase{"BackslashesAlone", "C:\\dir\\", "C:\\dir\\"},
                      QuotingCase{"TrailingBackslashInQuotes", "C:\\my dir\\", "\"C:\\my dir\\\\\""},
                      QuotingCase{"BackslashesBeforeAQuote", "a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
                      QuotingCase{"BackslashInsideStands", "a b\\c", "\"a b\\c\""},
                      QuotingCase{"Utf8Stands", "caf\xC3\xA9", "caf\xC3\xA9"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(WindowsCommandLine, SeparatesArgumentsWithOneSpaceAndQuotesAProgramPathWithSpaces) {
  EXPECT_EQ(nuv::platform::windowsCommandLine({"C:\\Program Files\\x.exe", "a", "", "b c"}),
            "\"C:\\Program Files\\x.exe\" a \"\" \"b c\"");
}


// --- A batch file's command line for cmd -------------------------------------------------

const std::string cmd = "C:\\Windows\\system32\\cmd.exe";
const std::string batch = "C:\\My (x) & y\\show.bat";

/// The command line for cmd that runs the batch file with these arguments as they stand.
std::string runningTheBatchFile(const std::string& arguments) {
  return "\"" + cmd + "\" /d /v:off /s /c \"\"" + batch + "\"" + arguments + "\"";
}

std::string cmdLineOrRefusal(const std::vector<std::string>& command) {
  const std::variant<std::string, nuv::platform::CmdRefusal> line = nuv::platform::cmdCommandLine(cmd, command);
  if (const auto* refusal = std::get_if<nuv::platform::CmdRefusal>(&line))
    return "refused: " + refusal->reason;
  return std::get<std::string>(line);
}

class CmdQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(CmdQuoting, QuotesWhatCmdWouldActOnOrSplitAt) {
  EXPECT_EQ(cmdLineOrRefusal({batch, GetParam().argument}), runningTheBatchFile(" " + GetParam().quoted));
}

// Inside double quotes cmd takes every character as it is but "%", a quote and a line break;
// outside them it acts on "&|<>^()" and splits arguments at white space, ",", ";" and "=".
// Backslashes mean nothing to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmdQuoting,
    ::testing::Values(QuotingCase{"Plain", "abc-1_2.txt", "abc-1_2.txt"}, QuotingCase{"Empty", "", "\"\""},
                      QuotingCase{"PunctuationCmdTakesAsItIs", "/x:y@z#$*?+[]{}~'`!\\",
                                  "/x:y@z#$*?+[]{}~'`!\\"},
                      QuotingCase{"Space", "a b", "\"a b\""}, QuotingCase{"Tab", "a\tb", "\"a\tb\""},
                      QuotingCase{"CommandSeparators", "a&b|c", "\"a&b|c\""},
                      QuotingCase{"Redirections", "<in>out", "\"<in>out\""},
                      QuotingCase{"Escape", "a^b", "\"a^b\""}, QuotingCase{"Parentheses", "(a)", "\"(a)\""},
                      QuotingCase{"Delimiters", "a,b;c=d", "\"a,b;c=d\""},
                      QuotingCase{"TrailingBackslashInQuotes", "my dir\\", "\"my dir\\\""},
                      QuotingCase{"Utf8", "caf\xC3\xA9", "\"caf\xC3\xA9\""}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(CmdCommandLine, SeparatesArgumentsWithOneSpace) {
  EXPECT_EQ(cmdLineOrRefusal({batch}), runningTheBatchFile(""));
  EXPECT_EQ(cmdLineOrRefusal({batch, "a", "", "b c"}), runningTheBatchFile(" a \"\" \"b c\""));
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string repeats;
  for (std::size_t i = 0; i < times; ++i)
    repeats += text;
  return repeats;
}

TEST(CmdCommandLine, TakesACommandOfTheMostCharactersCmdTakes) {
  // The batch file's path takes 24 characters, quoted, and a space comes before an argument;
  // a quoted argument takes two more.
  for (const std::string& argument :
       {std::string(8166, 'a'), repeated("\xC3\xA9", 8164), repeated("\xF0\x9F\x98\x80", 4082)}) {
    const std::string line = cmdLineOrRefusal({batch, argument});
    EXPECT_EQ(line.rfind("refused", 0), std::string::npos) << line;
  }
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> command;
  std::string reason;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class CmdRefusing : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CmdRefusing, NamesTheArgumentAndWhatCmdWouldDoWithIt) {
  EXPECT_EQ(cmdLineOrRefusal(GetParam().command), "refused: cmd " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CmdRefusing,
    ::testing::Values(
        RefusalCase{"Percent", {batch, "ok", "%PATH%"}, "would expand the \"%\" in argument 2"},
        RefusalCase{"LonePercent", {batch, "100%"}, "would expand the \"%\" in argument 1"},
        RefusalCase{"Quote", {batch, "a\" & calc & \""}, "cannot pass on the double quote in argument 1"},
        RefusalCase{"LineFeed", {batch, "a\nb"}, "would end the command at the line break in argument 1"},
        RefusalCase{"CarriageReturn", {batch, "a\rb"}, "would end the command at the line break in argument 1"},
        RefusalCase{"PercentInThePath", {"C:\\100%\\x.bat"}, "would expand the \"%\" in its path"},
        RefusalCase{"LongerThanCmdTakes", {batch, std::string(8167, 'a')},
                    "cannot take a command of 8192 characters, 8191 at most"},
        RefusalCase{"LongerThanCmdTakesInArguments", {batch, "a", std::string(8165, 'a')},
                    "cannot take a command of 8192 characters, 8191 at most"},
        // A character beyond the Basic Multilingual Plane is two to cmd.
        RefusalCase{"LongerThanCmdTakesInUtf16", {batch, repeated("\xF0\x9F\x98\x80", 4083)},
                    "cannot take a command of 8193 characters, 8191 at most"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
