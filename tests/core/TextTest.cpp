/*
 * Checks the three steps that turn text into terminal output: which code points are shown for a
 * string of wide characters, how many cells each takes, and how each is encoded as UTF-8. Control
 * characters must come out as visible text and invalid units as U+FFFD, so that no input can act
 * on the terminal. The cases are written to hold for wide characters of 16 and of 32 bits; one
 * test that needs the larger size skips itself on the smaller.
 */
#include "Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv::detail::cellWidth;
using nuv::detail::encodeUtf8;
using nuv::detail::forEachShownCodePoint;

// Collects the code points in the order the callback receives them, so that a whole result
// compares as one string.
std::u32string shown(const std::wstring& text) {
  std::u32string result;
  forEachShownCodePoint(text, [&result](char32_t c) { result += c; });
  return result;
}

// Builds text from numbers, for units a literal cannot name, such as lone surrogates, and for a
// nul in the middle, which would end a text made from a plain literal.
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

// Line break and tab pass through. The other controls below 0x20 become the picture at 0x2400 plus
// their value, so 0x1B gives U+241B, and delete has its own, U+2421. Controls from 0x80 to 0x9F
// become "M-^" and the character 0x40 below them: 0x9B gives "[" and 0x85 gives "E".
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
        ShownCase{"FormatCharactersStay", L"a\u200db\u202ec", U"a\u200db\u202ec"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShownText, CodePointsBeyondTheBasicPlaneSurvive) {
  // With 16-bit units the pair stands for 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which a 32-bit
  // unit holds directly.
  const std::wstring smiley = sizeof(wchar_t) == 2 ? units({0xD83D, 0xDE00}) : units({0x1F600});
  EXPECT_EQ(shown(smiley), U"\U0001F600");
}

TEST(ShownText, ValuesPastTheLastCodePointAreReplaced) {
  if (sizeof(wchar_t) == 2)
    GTEST_SKIP() << "16-bit wide characters cannot hold them";
  // 0x110000 is the first value after U+10FFFF, and the "a" shows that only the bad unit is
  // replaced.
  EXPECT_EQ(shown(units({0x110000, 'a'})), U"\ufffda");
  // All bits set: a negative number where wchar_t is signed, the greatest where it is not, and
  // replaced either way.
  EXPECT_EQ(shown(std::wstring(1, static_cast<wchar_t>(-1))), U"\ufffd");
}

TEST(CellWidth, CountsTheCellsATerminalGives) {
  EXPECT_EQ(cellWidth(U'a'), 1);
  EXPECT_EQ(cellWidth(U'\u00e9'), 1);
  EXPECT_EQ(cellWidth(U'\u2400'), 1);
  // A combining accent is drawn over the character before it and so takes no cell of its own.
  EXPECT_EQ(cellWidth(U'\u0301'), 0);
  EXPECT_EQ(cellWidth(U'\u200b'), 0);
  EXPECT_EQ(cellWidth(U'\u4e00'), 2);
  EXPECT_EQ(cellWidth(U'\uac00'), 2);
  EXPECT_EQ(cellWidth(U'\uff01'), 2);
  EXPECT_EQ(cellWidth(U'\U0001F600'), 2);
  EXPECT_EQ(cellWidth(U'\U00020000'), 2);
}

// The rules of the generated table, one case each, on both targets (the comparison with the C
// library runs natively only, and skips what the C library's older Unicode lacks).
TEST(CellWidth, FollowsTheUnicodeDataAsTerminalsDo) {
  const struct {
    char32_t c;
    int cells;
    // Printed when the case fails, beside the code point in hexadecimal.
    const char* why;
  } cases[] = {
      {U'\U0001F7E0', 2, "emoji presentation, East Asian Width W (Unicode 12)"},
      {U'\U0001FA70', 2, "emoji presentation, East Asian Width W (Unicode 12)"},
      {U'\U0001FA75', 2, "emoji presentation, new in Unicode 15"},
      {U'\U0001F321', 1, "an emoji only with U+FE0F: text presentation by default"},
      {U'\U0001F1E6', 1, "a regional indicator: a flag is two of them, two cells"},
      {U'\U00017000', 2, "Tangut, East Asian Width W"},
      {U'\U0001B11F', 2, "Kana Extended-A, East Asian Width W"},
      {U'\U00031350', 2, "CJK Extension H, new in Unicode 15"},
      {U'\U0002FFFD', 2, "unassigned, but East Asian Width W in the ideograph plane"},
      {U'\u4dc0', 2, "a Yijing hexagram: wide by the C library and later Unicode versions"},
      {U'\u3248', 2, "a circled number on a black square: ambiguous width, wide as the C library has it"},
      {U'\u0962', 0, "a Devanagari vowel sign, Mn"},
      {U'\u08f0', 0, "an Arabic Extended-A mark, Mn"},
      {U'\u0711', 0, "a Syriac mark, Mn"},
      {U'\u09bc', 0, "a Bengali nukta, Mn"},
      {U'\u20dd', 0, "an enclosing circle, Me"},
      {U'\U00011F00', 0, "a Kawi sign, Mn, new in Unicode 15"},
      {U'\u061c', 0, "the Arabic letter mark, Cf"},
      {U'\u200d', 0, "the zero width joiner, Cf"},
      {U'\u00ad', 1, "the soft hyphen, Cf, drawn as a hyphen"},
      {U'\u0600', 1, "a prepended concatenation mark, Cf, drawn under the digits after it"},
      {U'\U000110BD', 1, "a prepended concatenation mark, Cf"},
      {U'\u1160', 0, "a conjoining Hangul vowel: joins the leading consonant's cell"},
      {U'\u11a8', 0, "a conjoining Hangul final consonant"},
      {U'\ud7b0', 0, "a conjoining Hangul vowel, Extended-B"},
      {U'\u1100', 2, "a leading Hangul consonant, East Asian Width W"},
      {U'\u0903', 1, "a spacing mark, Mc, takes its own cell"},
      {U'\ue000', 1, "private use"},
      {U'\U0010FFFD', 1, "private use"},
      {U'\u0378', 1, "unassigned"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cellWidth(c.c), c.cells) << std::hex << static_cast<unsigned long>(c.c) << ": " << c.why;
}

TEST(Utf8, EncodesEachLength) {
  // One code point for each encoded length, from one byte to four.
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {{U'A', "A"}, {U'\u00e9', "\xc3\xa9"}, {U'\u20ac', "\xe2\x82\xac"}, {U'\U0001F600', "\xf0\x9f\x98\x80"}};
  for (const auto& c : cases) {
    // Four bytes are the most a code point needs.
    char out[4];
    // The encoder returns the number of bytes and the buffer has no terminator, so the length is
    // passed on. Arguments are evaluated before the string is built, so it copies bytes already
    // encoded.
    EXPECT_EQ(std::string(out, encodeUtf8(c.c, out)), c.bytes);
  }
}

} // namespace
