/*
 * Turns layout requests into plain appended text, using the tracked cursor to work out how many
 * spaces a move needs.
 */
#include "StreamConsole.h"

#include <algorithm>

namespace nuv::detail {

void StreamConsole::writeFirstRowBreak() {
  if (!rowEndedAtStart)
    writeLineBreak();
}

bool StreamConsole::setCursorPosition(const TPoint<long>& position) {
  if (position.y != cursor.currentRow() || position.x < cursor.currentColumn())
    return false;
  static constexpr char spaces[] = "                                                                ";
  // Already at the column, nothing is appended and the move succeeds.
  for (long left = position.x - cursor.currentColumn(); left > 0;) {
    const std::size_t part = std::min<std::size_t>(static_cast<std::size_t>(left), sizeof spaces - 1);
    out.append(spaces, part);
    // Width 0 means rows without end, so the counted column never wraps.
    cursor.advanceNarrow(part, 0);
    left -= static_cast<long>(part);
  }
  return true;
}

} // namespace nuv::detail
