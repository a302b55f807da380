// The fast path for printable ASCII moves the cursor past a run at once; it must do exactly
// what the character-by-character path does.
#include "CursorTracker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv::detail::CursorTracker;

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

TEST(CursorTracker, RunOfPrintableAsciiMovesTheCursorAsItsCharactersOneByOneWould) {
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
