/*
 * Keeps the screen's cells in rows that are created when text reaches them, and reads cells
 * outside those rows as blanks.
 */
#include "FakeCore.h"

namespace fake {

void Screen::write(const std::wstring& text) {
  for (const wchar_t c : text) {
    if (c == L'\n') {
      position = {0, position.y + 1};
      continue;
    }
    // Moving the cursor adds no rows, so writing at row 3 of an empty screen creates rows 0 to 3
    // here.
    if (rows.size() <= static_cast<std::size_t>(position.y))
      rows.resize(position.y + 1, std::vector<Cell>(columns));
    rows[position.y][position.x] = {c, currentAttribute};
    position.x += 1;
    if (position.x == columns)
      position = {0, position.y + 1};
  }
}

bool Screen::moveCursor(const nuv::TPoint<long>& cell) {
  if (cell.x < 0 || cell.x >= columns || cell.y < 0)
    return false;
  position = cell;
  return true;
}

Cell Screen::cell(long column, long row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || column < 0 || column >= columns)
    return {};
  return rows[row][column];
}

std::wstring Screen::text(long row, long column, long length) const {
  std::wstring result;
  for (long x = column; x < column + length; ++x)
    result += cell(x, row).character;
  return result;
}

std::wstring Screen::rowText(long row) const {
  std::wstring result = text(row, 0, columns);
  // For a blank row the search gives npos, and adding 1 wraps to 0, so everything is erased.
  result.erase(result.find_last_not_of(L' ') + 1);
  return result;
}

} // namespace fake
