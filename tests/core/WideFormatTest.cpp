/*
 * Checks wide formatting first through formatted, whose results are compared with literal text,
 * and then through two parameterized suites. Those run a format by way of formattedEveryWay and
 * compare the results of the direct formatter, the C library and formatWide. One suite holds
 * formats that the direct formatter must complete with the C library's text, the other holds
 * formats that it must hand over. Cases keep their arguments in a closure, so that calls with
 * different argument types fit one parameter type.
 */
#include "Formatted.h"
#include "WideFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>

namespace {

TEST(WideFormat, StringsAndCharactersAreWideOnEveryPlatform) {
  // "%5.2s" takes two characters of "xyz" and pads them on the left to five; "%-4s" pads "a" on
  // the right to four.
  EXPECT_EQ(formatted(L"[%s|%5.2s|%-4s]", L"abc", L"xyz", L"a"), L"[abc|   xy|a   ]");
  EXPECT_EQ(formatted(L"%c%c", L'Q', L'\u00e9'), L"Q\u00e9");
  EXPECT_EQ(formatted(L"%s", L"caf\u00e9 \u2713"), L"caf\u00e9 \u2713");
}

TEST(WideFormat, OtherConversionsAreThePlatformsOwn) {
  // 3.14159 is rounded to 3.1 and filled with zeros to five characters, giving 003.1; "%%" takes
  // no argument.
  EXPECT_EQ(formatted(L"%d %05.1f %x %u%%", 42, 3.14159, 255, 7u), L"42 003.1 ff 7%");
}

TEST(WideFormat, NullStringsAndFormatsReadNull) {
  // The cast gives the argument the pointer type that "%s" reads; nullptr alone has a type of its
  // own.
  EXPECT_EQ(formatted(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
  EXPECT_EQ(formatted(L"<%s>", static_cast<const wchar_t*>(nullptr)), L"<(null)>");
  EXPECT_EQ(formatted(nullptr), L"(null)");
}

TEST(WideFormat, TextOfAnyLengthComesOutWhole) {
  const std::wstring part(70000, L'x');
  // The result has 70000 + 1 + 70000 + 1 + 2 = 140004 characters.
  const std::wstring text = formatted(L"%s-%s-%d", part.c_str(), part.c_str(), 12);
  EXPECT_EQ(text, part + L"-" + part + L"-12");
}

TEST(WideFormat, ResultJustPastTheInlineBufferIsWhole) {
  // The string is exactly inlineMessageLength characters long, so the first result is one longer
  // and the second just meets that length.
  const std::wstring part(nuv::detail::inlineMessageLength, L'y');
  EXPECT_EQ(formatted(L"%s!", part.c_str()), part + L"!");
  EXPECT_EQ(formatted(L"%ls", part.c_str()), part);
}

namespace direct {

using nuv::detail::DirectFormat;

// The name becomes part of the test's name, so it must be unique in its suite and made of letters
// and digits.
struct Case {
  const char* name;
  std::function<FormattedEveryWay()> run;
  std::wstring expected;
};

// The closure copies the arguments, but of a string it copies just the pointer: the text must live
// until the test runs, as literals do.
template <typename... Args> Case make(const char* name, std::wstring expected, const wchar_t* format, Args... args) {
  return {name, [format, args...] { return formattedEveryWay(format, args...); }, std::move(expected)};
}

// GoogleTest prints a parameter with this operator; without it a failure would show the object's
// bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class DirectPath : public ::testing::TestWithParam<Case> {};

TEST_P(DirectPath, FormatsAsTheCLibraryDoes) {
  const FormattedEveryWay result = GetParam().run();
  // The direct text is compared once the direct formatter reports done, and the C library's once
  // its length is not negative; a failure of either assertion ends the test.
  ASSERT_EQ(result.direct, DirectFormat::done);
  EXPECT_EQ(result.directText, GetParam().expected);
  ASSERT_GE(result.cLibraryLength, 0);
  EXPECT_EQ(result.directText, result.cLibraryText);
  EXPECT_EQ(result.formatWideText, GetParam().expected);
}

using SignedSize = std::make_signed_t<std::size_t>;

// Limits go through std::to_wstring, so the expected text follows the platform's width of long and
// size_t. "NulCharacter" gives its expected text a length of 3, as the constructor would otherwise
// stop at the embedded null. "DigitCountEdges" steps across places where a digit is added, such as
// 99 to 100 and 0xF to 0x10.
INSTANTIATE_TEST_SUITE_P(
    Conversions, DirectPath,
    ::testing::Values(
        make("PlainText", L"plain text \u00e9\u4e00 \U0001F600", L"plain text \u00e9\u4e00 \U0001F600"),
        make("PercentSigns", L"100% and %", L"100%% and %%"),
        make("Strings", L"[caf\u00e9|\u4e00\U0001F600|]", L"[%s|%ls|%s]", L"caf\u00e9", L"\u4e00\U0001F600", L""),
        make("NullString", L"<(null)>", L"<%s>", static_cast<const wchar_t*>(nullptr)),
        make("Characters", L"Q\u00e9\u4e00", L"%c%lc%c", L'Q', L'\u00e9', L'\u4e00'),
        make("NulCharacter", std::wstring(L"a\0b", 3), L"a%cb", 0),
        make("Ints", std::to_wstring(INT_MIN) + L" " + std::to_wstring(INT_MAX) + L" 0 -1", L"%d %i %d %i", INT_MIN,
             INT_MAX, 0, -1),
        make("Unsigned", L"0 " + std::to_wstring(UINT_MAX), L"%u %u", 0u, UINT_MAX),
        make("Hexadecimal", L"abcdef ABCDEF 0 ffffffff", L"%x %X %x %x", 0xABCDEFu, 0xABCDEFu, 0u, 0xFFFFFFFFu),
        make("Longs", std::to_wstring(LONG_MIN) + L" " + std::to_wstring(ULONG_MAX) + L" " + std::to_wstring(LONG_MAX),
             L"%ld %lu %li", LONG_MIN, ULONG_MAX, LONG_MAX),
        make("LongHexadecimal", L"7fffffff ABC", L"%lx %lX", 0x7FFFFFFFUL, 0xABCUL),
        make("LongLongs", L"-9223372036854775808 18446744073709551615 FFFFFFFFFFFFFFFF 123456789abc",
             L"%lld %llu %llX %llx", LLONG_MIN, ULLONG_MAX, ULLONG_MAX, 0x123456789ABCULL),
        make("DigitCountEdges", L"9 10 99 100 999999999 1000000000 9999999999999999999 10000000000000000000 f 10 fffffffff 1000000000",
             L"%llu %llu %llu %llu %llu %llu %llu %llu %llx %llx %llx %llx", 9ULL, 10ULL, 99ULL, 100ULL, 999999999ULL,
             1000000000ULL, 9999999999999999999ULL, 10000000000000000000ULL, 0xFULL, 0x10ULL, 0xFFFFFFFFFULL,
             0x1000000000ULL),
        make("Sizes", std::to_wstring(SIZE_MAX) + L" -5 ff", L"%zu %zd %zx", SIZE_MAX, SignedSize{-5}, std::size_t{255}),
        make("AMessage", L"Connection refused by 127.0.0.1:5432 after 3 attempts",
             L"Connection refused by %s:%d after %u attempts", L"127.0.0.1", 5432, 3u)),
    [](const auto& instance) { return std::string(instance.param.name); });

// There is no expected text, as the C library's own result is the measure; the format is kept for
// when that library fails.
struct LeftCase {
  const char* name;
  const wchar_t* format;
  std::function<FormattedEveryWay()> run;
};

template <typename... Args> LeftCase leave(const char* name, const wchar_t* format, Args... args) {
  return {name, format, [format, args...] { return formattedEveryWay(format, args...); }};
}

std::ostream& operator<<(std::ostream& out, const LeftCase& c) { return out << c.name; }

class LeftToTheCLibrary : public ::testing::TestWithParam<LeftCase> {};

/// A format the C library cannot format comes back as it stands.
TEST_P(LeftToTheCLibrary, WholeFormatGoesToTheCLibrary) {
  const FormattedEveryWay result = GetParam().run();
  EXPECT_EQ(result.direct, DirectFormat::leftToTheCLibrary);
  // The C library's result decides the expectation, so a lone trailing "%" passes whether the
  // library accepts or refuses it.
  EXPECT_EQ(result.formatWideText, result.cLibraryLength >= 0 ? result.cLibraryText : GetParam().format);
}

// "AfterDirectOnes" puts conversions the direct formatter can do before one it leaves, and the
// whole format must still go over. "Short" and "Char" need narrowing: where short has 16 bits,
// 70000 becomes 4464, and 300 as an unsigned char is 2c.
INSTANTIATE_TEST_SUITE_P(
    Conversions, LeftToTheCLibrary,
    ::testing::Values(leave("Width", L"[%5d]", 42), leave("LeftAligned", L"[%-3d]", 7),
                      leave("Precision", L"[%.2s]", L"abc"), leave("ZeroPadded", L"%d=%05u", 1, 42u),
                      leave("Short", L"%hd", 70000), leave("Char", L"%hhx", 300), leave("Octal", L"%o", 8),
                      leave("Floating", L"%d %f", 1, 3.25), leave("StarWidth", L"%*d", 4, 2),
                      leave("IntMax", L"%jd", static_cast<long long>(-1)),
                      leave("AfterDirectOnes", L"%s %d %x then %5.1f", L"text", 1, 2u, 2.5),
                      leave("EndOfCharacterInput", L"%lc", static_cast<int>(WEOF)),
                      leave("PercentWithFlag", L"[%-%]"), leave("LoneTrailingPercent", L"abc%")),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace direct

} // namespace
