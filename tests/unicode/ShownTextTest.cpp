/*
 * Holds forEachShownCodePoint to exact results: shown() gathers what it gives into a UTF-32
 * string, which is compared with the expected one. The named cases share one parameterized test.
 * Values whose wide form depends on the size of wchar_t have tests of their own, which pick their
 * input or skip by that size.
 */
#include "unicode/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv::unicode::forEachShownCodePoint;

std::u32string shown(const std::wstring& text) {
  std::u32string result;
  forEachShownCodePoint(text, [&result](char32_t c) { result += c; });
  return result;
}

std::wstring units(std::initializer_list<unsigned long> values) {
  std::wstring text;
  for (const unsigned long value : values)
    text += static_cast<wchar_t>(value);
  return text;
}

struct ShownCase {
  const char* name;
  std::wstring text;
  std::u32string expected;
};

class ShownText : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownText, ControlsAreVisibleAndInvalidUnitsReplaced) { EXPECT_EQ(shown(GetParam().text), GetParam().expected); }

// U+009B gives "M-^" and then 0x9B - 0x80 + 0x40 = 0x5B, "[". BesideTheBidiControls takes the
// neighbours just outside the bidirectional ranges, which must pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownText,
    ::testing::Values(
        ShownCase{"Printable", L"caf\u00e9 100% \u2713", U"caf\u00e9 100% \u2713"},
        ShownCase{"LineBreakAndTab", L"a\nb\tc", U"a\nb\tc"},
        ShownCase{"ColourSequence", L"\x1b[31mred", U"\u241b[31mred"},
        ShownCase{"TitleSequence", L"\x1b]0;owned\x07", U"\u241b]0;owned\u2407"},
        ShownCase{"ClipboardSequence", L"\x1b]52;c;aGk=\x1b\\", U"\u241b]52;c;aGk=\u241b\\"},
        ShownCase{"Nul", units({'a', 0, 'b'}), U"a\u2400b"},
        ShownCase{"CarriageReturnAndBackspace", L"x\r\b", U"x\u240d\u2408"},
        ShownCase{"Delete", L"\x7f", U"\u2421"},
        ShownCase{"C1Controls", units({0x9B, '2', 'J', 0x85, 0x80, 0x9F}), U"M-^[2JM-^EM-^@M-^_"},
        ShownCase{"LoneHighSurrogate", units({'a', 0xD800, 'b'}), U"a\ufffdb"},
        ShownCase{"LoneHighSurrogateAtTheEnd", units({'a', 0xDBFF}), U"a\ufffd"},
        ShownCase{"LoneLowSurrogate", units({0xDC00, 'b'}), U"\ufffdb"},
        ShownCase{"JoinersStay", L"a\u200db\u200cc\u2060", U"a\u200db\u200cc\u2060"},
        ShownCase{"BidiControlsByTheirNumbers", L"\u202a\u202b\u202c\u202d\u202e|\u2066\u2067\u2068\u2069|\u200e\u200f\u061c",
                  U"<U+202A><U+202B><U+202C><U+202D><U+202E>|<U+2066><U+2067><U+2068><U+2069>|<U+200E><U+200F><U+061C>"},
        ShownCase{"BesideTheBidiControls", L"\u200d\u2029\u202f\u2065\u206a\u061b\u061d",
                  U"\u200d\u2029\u202f\u2065\u206a\u061b\u061d"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D make 0xD83D, its lower ten bits 0x200 make
// 0xDE00.
TEST(ShownText, CodePointsBeyondTheBasicPlaneSurvive) {
  const std::wstring smiley = sizeof(wchar_t) == 2 ? units({0xD83D, 0xDE00}) : units({0x1F600});
  EXPECT_EQ(shown(smiley), U"\U0001F600");
}

TEST(ShownText, ValuesPastTheLastCodePointAreReplaced) {
  if (sizeof(wchar_t) == 2)
    GTEST_SKIP() << "16-bit wide characters cannot hold them";
  EXPECT_EQ(shown(units({0x110000, 'a'})), U"\ufffda");
  // The cast gives 0xFFFFFFFF as a char32_t, whether wchar_t is signed or not.
  EXPECT_EQ(shown(std::wstring(1, static_cast<wchar_t>(-1))), U"\ufffd");
}

} // namespace
