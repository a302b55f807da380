/*
 * Checks the two forms in which escapedText writes a string: one keeps valid UTF-8 as it stands,
 * the other keeps only printable ASCII. Each row of the table holds an input with both expected
 * results, and the single parameterized test makes both calls on it. A byte that is not kept comes
 * out as a backslash, an x and two lower-case hex digits, so 0x1B becomes \x1b.
 */
#include "EscapedText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using nuv_host::escapedText;
using nuv_host::KeptText;

struct EscapeCase {
  const char* name;
  // A text with a NUL inside needs its length given, as in std::string("a\0b\x7F", 4); from the
  // bare literal the string would end after "a".
  std::string text;
  std::string asUtf8;  ///< Escaped, keeping valid UTF-8.
  std::string asAscii; ///< Escaped, keeping printable ASCII only.
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// members.
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, WritesEveryByteThatCouldDriveATerminalAsHex) {
  EXPECT_EQ(escapedText(GetParam().text, KeptText::Utf8), GetParam().asUtf8);
  EXPECT_EQ(escapedText(GetParam().text, KeptText::PrintableAscii), GetParam().asAscii);
}

// Some literals are split in two because a hex escape takes in every hex digit after it: "\x9B"
// "2J" would otherwise read the 2 as part of the number. The last case shows that a backslash is
// kept, so the four characters \x1b and the byte 0x1B give the same output, which therefore cannot
// be turned back into the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, Escaping,
    ::testing::Values(
        EscapeCase{"PrintableAsciiStands", "a b~/\\\"%", "a b~/\\\"%", "a b~/\\\"%"},
        EscapeCase{"TitleSequence", "/x\x1B]2;PWNED\x07", "/x\\x1b]2;PWNED\\x07", "/x\\x1b]2;PWNED\\x07"},
        EscapeCase{"LineEndsAndTabs", "a\nb\r\tc", "a\\x0ab\\x0d\\x09c", "a\\x0ab\\x0d\\x09c"},
        EscapeCase{"NulAndDelete", std::string("a\0b\x7F", 4), "a\\x00b\\x7f", "a\\x00b\\x7f"},
        EscapeCase{"C1ControlInUtf8", "\xC2\x9B" "2J\xC2\x85", "\\xc2\\x9b2J\\xc2\\x85", "\\xc2\\x9b2J\\xc2\\x85"},
        EscapeCase{"BesideTheC1Controls", "\xC2\xA0\xC2\x7F", "\xC2\xA0\\xc2\\x7f", "\\xc2\\xa0\\xc2\\x7f"},
        EscapeCase{"BidiControlsInUtf8", "a\xE2\x80\xAE" "b\xE2\x81\xA6\xE2\x80\x8F\xD8\x9C",
                   "a\\xe2\\x80\\xaeb\\xe2\\x81\\xa6\\xe2\\x80\\x8f\\xd8\\x9c",
                   "a\\xe2\\x80\\xaeb\\xe2\\x81\\xa6\\xe2\\x80\\x8f\\xd8\\x9c"},
        EscapeCase{"BesideTheBidiControls", "\xE2\x80\x8D\xE2\x80\xAF\xD8\x9B",
                   "\xE2\x80\x8D\xE2\x80\xAF\xD8\x9B", "\\xe2\\x80\\x8d\\xe2\\x80\\xaf\\xd8\\x9b"},
        EscapeCase{"ValidUtf8", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80",
                   "caf\\xc3\\xa9 \\xe2\\x9c\\x93 \\xf0\\x9f\\x98\\x80"},
        EscapeCase{"InvalidBytes", "a\xFF\xC0\xAF", "a\\xff\\xc0\\xaf", "a\\xff\\xc0\\xaf"},
        EscapeCase{"TruncatedSequence", "\xE2\x9C", "\\xe2\\x9c", "\\xe2\\x9c"},
        EscapeCase{"TruncatedBeforeValid", "\xE2\xC3\xA9", "\\xe2\xC3\xA9", "\\xe2\\xc3\\xa9"},
        EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
        EscapeCase{"EscapesStayVisible", "\\x1b", "\\x1b", "\\x1b"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
