/*
 * Holds cellWidth to fixed expectations, with no C library or locale involved, so the same numbers
 * apply on each platform. The first test takes plain examples of the widths 0, 1 and 2; the second
 * walks a table in which each row names the rule or Unicode property behind its number. Both call
 * cellWidth directly on single code points, so nothing here depends on the text around a
 * character.
 */
#include "unicode/CellWidth.h"

#include <gtest/gtest.h>

namespace {

using nuv::unicode::cellWidth;

TEST(CellWidth, CountsTheCellsATerminalGives) {
  EXPECT_EQ(cellWidth(U'a'), 1);
  EXPECT_EQ(cellWidth(U'\u00e9'), 1);
  // The picture shown in place of a NUL; the control pictures are ordinary characters of one cell.
  EXPECT_EQ(cellWidth(U'\u2400'), 1);
  // A combining accent adds nothing to its base: 'a' followed by U+0301 comes to 1 + 0 cells.
  EXPECT_EQ(cellWidth(U'\u0301'), 0);
  EXPECT_EQ(cellWidth(U'\u200b'), 0);
  EXPECT_EQ(cellWidth(U'\u4e00'), 2);
  EXPECT_EQ(cellWidth(U'\uac00'), 2);
  EXPECT_EQ(cellWidth(U'\uff01'), 2);
  // Past U+FFFF the argument is still one whole code point, not the surrogate pair that UTF-16
  // would need.
  EXPECT_EQ(cellWidth(U'\U0001F600'), 2);
  EXPECT_EQ(cellWidth(U'\U00020000'), 2);
}

// The rules of the generated table, one case each, on both targets (the comparison with the C
// library runs natively only, and skips what the C library's older Unicode lacks).
TEST(CellWidth, FollowsTheUnicodeDataAsTerminalsDo) {
  // A row's reason is printed when it fails, so a new row should say which property decides its
  // width. Neighbouring rows often pin both sides of a rule: U+1100 takes 2 cells, while U+1160,
  // which joins it, takes 0.
  const struct {
    char32_t c;
    int cells;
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
  // The cast makes the stream print a number, in hexadecimal as the Unicode charts do. EXPECT
  // rather than ASSERT lets the remaining rows run after a failure.
  for (const auto& c : cases)
    EXPECT_EQ(cellWidth(c.c), c.cells) << std::hex << static_cast<unsigned long>(c.c) << ": " << c.why;
}

} // namespace
