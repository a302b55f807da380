#ifndef NUV_CORE_CURSORTRACKER_H
#define NUV_CORE_CURSORTRACKER_H

#include "unicode/CellWidth.h"

#include <algorithm>
#include <cstddef>

namespace nuv::detail {

/// The cursor of an output the core cannot ask where its cursor is. Columns are counted in
/// cells, rows from the first one written on, and rows end as a terminal's do: the character
/// that fills a row leaves the cursor in its last cell, and only the next character wraps.
/// A width of 0 is a row that never ends.
class CursorTracker {
public:
  /// Moves past one shown code point.
  void advance(char32_t shown, long width) {
    if (shown == U'\n') {
      nextRow();
    } else if (shown == U'\t') {
      const long stop = (column / tabWidth + 1) * tabWidth;
      column = width > 0 ? std::min(stop, width - 1) : stop;
    } else if (const int cells = unicode::cellWidth(shown); cells > 0) {
      if (wrapPending || (width > 0 && column + cells > width))
        nextRow();
      column += cells;
      if (width > 0 && column >= width) {
        column = width - 1;
        wrapPending = true;
      }
    }
  }

  /// Moves past `count` shown code points of one cell each, none of them a tab or a line
  /// break, as `count` calls of advance would.
  void advanceNarrow(std::size_t count, long width) {
    if (width <= 0) {
      column += static_cast<long>(count);
      return;
    }
    while (count > 0) {
      if (wrapPending || column + 1 > width)
        nextRow();
      const std::size_t rowPart = std::min(count, static_cast<std::size_t>(width - column));
      column += static_cast<long>(rowPart);
      count -= rowPart;
      if (column >= width) {
        column = width - 1;
        wrapPending = true;
      }
    }
  }

  void moveTo(long newColumn, long newRow) {
    column = newColumn;
    row = newRow;
    wrapPending = false;
    lowest = std::max(lowest, row);
  }

  /// Follows the terminal when its width changes. A narrower row keeps the cursor inside it;
  /// a wider one gives a full row's cursor the cell behind the row's old end, so no wrap is
  /// due any more.
  void followWidth(long width) {
    if (width == knownWidth)
      return;
    if (wrapPending && width > knownWidth)
      column = knownWidth;
    knownWidth = width;
    wrapPending = false;
    if (width > 0)
      column = std::min(column, width - 1);
  }

  long currentColumn() const { return column; }
  long currentRow() const { return row; }
  /// The lowest row reached so far.
  long lowestRow() const { return lowest; }

private:
  static constexpr long tabWidth = 8;

  void nextRow() {
    column = 0;
    wrapPending = false;
    lowest = std::max(lowest, ++row);
  }

  long column = 0;
  long row = 0;
  long lowest = 0;
  /// The last cell of the row is written: the next character goes to the next row.
  bool wrapPending = false;
  long knownWidth = 0;
};

} // namespace nuv::detail

#endif
