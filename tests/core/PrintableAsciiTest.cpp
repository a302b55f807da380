// The fast path for printable ASCII: found and copied sixteen units at a time, and the
// cursor moved past a run at once. Each must do exactly what the unit-by-unit path does.
#include "CursorTracker.h"
#include "PrintableAscii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv::detail::copyPrintableAscii;
using nuv::detail::CursorTracker;

/// Units that end a run of printable ASCII, on each side of the range and beyond it.
std::wstring stoppers() {
  std::wstring units = {L'\x1f', L'\x7f', L'\x80', L'\n', L'\0', static_cast<wchar_t>(0xD800), L'\u00e9',
                        static_cast<wchar_t>(0xFFFF)};
  if (sizeof(wchar_t) == 4) {
    units += static_cast<wchar_t>(0x10020);
    units += static_cast<wchar_t>(-1);
    units += static_cast<wchar_t>(0x80000020);
  }
  return units;
}

TEST(PrintableAscii, RunEndsAtTheFirstOtherUnitWhereverItStands) {
  const std::wstring printable = L" ~!Az09";
  for (const wchar_t stopper : stoppers()) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t stop = 0; stop <= length; ++stop) {
        std::wstring text(length, L' ');
        for (std::size_t i = 0; i < length; ++i)
          text[i] = printable[i % printable.size()];
        if (stop < length)
          text[stop] = stopper;
        std::string out(length, '?');
        const std::size_t copied = copyPrintableAscii(text.data(), text.size(), out.data());
        ASSERT_EQ(copied, stop) << "unit " << static_cast<unsigned long>(stopper) << ", length " << length;
        for (std::size_t i = 0; i < copied; ++i)
          ASSERT_EQ(out[i], static_cast<char>(text[i])) << "at " << i;
      }
    }
  }
}

struct Position {
  long column;
  bool rowFull; ///< The last cell of the row is written: the next character wraps.
};

/// A cursor at the position on a row of `width` cells, or one that never ends (width 0).
CursorTracker cursorAt(Position position, long width) {
  CursorTracker cursor;
  cursor.followWidth(width);
  cursor.advanceNarrow(static_cast<std::size_t>(position.column), width);
  if (position.rowFull)
    cursor.advance(U'x', width);
  return cursor;
}

TEST(PrintableAscii, RunMovesTheCursorAsItsCharactersOneByOneWould) {
  for (const long width : {0L, 1L, 2L, 7L, 80L}) {
    const long last = width > 0 ? width - 1 : 5;
    for (const Position start : {Position{0, false}, Position{last, false}, Position{last, true}}) {
      for (const std::size_t count : {0UL, 1UL, 6UL, 7UL, 8UL, 79UL, 80UL, 81UL, 250UL}) {
        CursorTracker atOnce = cursorAt(start, width);
        CursorTracker oneByOne = cursorAt(start, width);
        atOnce.advanceNarrow(count, width);
        for (std::size_t i = 0; i < count; ++i)
          oneByOne.advance(U'a', width);
        oneByOne.advance(U'b', width);
        atOnce.advance(U'b', width);
        const std::string where = "width " + std::to_string(width) + ", from column " + std::to_string(start.column) +
                                  (start.rowFull ? " (full)" : "") + ", " + std::to_string(count) + " characters";
        EXPECT_EQ(atOnce.currentColumn(), oneByOne.currentColumn()) << where;
        EXPECT_EQ(atOnce.currentRow(), oneByOne.currentRow()) << where;
      }
    }
  }
}

} // namespace
