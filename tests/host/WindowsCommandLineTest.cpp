#include "WindowsCommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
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
  EXPECT_EQ(nuv_host::windowsCommandLine({"prog.exe", GetParam().argument}), "prog.exe " + GetParam().quoted);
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
  EXPECT_EQ(nuv_host::windowsCommandLine({"C:\\Program Files\\x.exe", "a", "", "b c"}),
            "\"C:\\Program Files\\x.exe\" a \"\" \"b c\"");
}

} // namespace
