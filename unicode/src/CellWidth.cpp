#include "unicode/CellWidth.h"

#include "CellWidthTable.h"

#include <algorithm>
#include <iterator>

namespace nuv::unicode {

int cellWidth(char32_t c) {
  // Latin and the other early scripts, the bulk of log text, take one cell each.
  if (c < std::begin(cellWidthRanges)->first)
    return 1;
  const CellWidthRange* const after =
      std::upper_bound(std::begin(cellWidthRanges), std::end(cellWidthRanges), c,
                       [](char32_t value, const CellWidthRange& range) { return value < range.first; });
  const CellWidthRange& range = *std::prev(after);
  return c <= range.last ? range.cells : 1;
}

} // namespace nuv::unicode
