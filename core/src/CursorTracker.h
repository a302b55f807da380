#ifndef NUV_CORE_CURSORTRACKER_H
#define NUV_CORE_CURSORTRACKER_H

#include "Text.h"

#include <algorithm>

namespace nuv::detail {

/// The cursor of an output the core cannot ask where its cursor is. Columns are counted in
/// cells; rows from the first one written on. On a row of `width` cells the column may
/// reach `width`: the row is full and, as on a terminal, the next character wraps. A width
/// of 0 is a row that never ends.
class CursorTracker {
public:
  /// Moves past one shown code point.
  void advance(char32_t shown, long width) {
    if (shown == U'\n') {
      nextRow();
    } else if (shown == U'\t') {
      long stop = (column / tabWidth + 1) * tabWidth;
      if (width > 0)
        stop = std::min(stop, width - 1);
      column = std::max(column, stop);
    } else if (const int cells = cellWidth(shown); cells > 0) {
      if (width > 0 && column + cells > width)
        nextRow();
      column += cells;
    }
  }

  void moveTo(long newColumn, long newRow) {
    column = newColumn;
    row = newRow;
    lastRow = std::max(lastRow, row);
  }

  /// Follows a row that became narrower than the column the cursor stands in.
  void fitWidth(long width) {
    if (width > 0)
      column = std::min(column, width);
  }

  /// The cell the cursor stands in: the last one of a full row, as terminals report it.
  long reportedColumn(long width) const { return width > 0 ? std::min(column, width - 1) : column; }
  long currentColumn() const { return column; }
  long currentRow() const { return row; }
  /// The lowest row reached so far.
  long lowestRow() const { return lastRow; }

private:
  static constexpr long tabWidth = 8;

  void nextRow() {
    column = 0;
    lastRow = std::max(lastRow, ++row);
  }

  long column = 0;
  long row = 0;
  long lastRow = 0;
};

} // namespace nuv::detail

#endif
