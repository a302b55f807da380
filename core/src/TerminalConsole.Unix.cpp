#include "TerminalConsole.Unix.h"

#include "EscapeSequences.h"
#include "SystemCalls.Unix.h"

#include <algorithm>

namespace nuv::detail {

namespace {

constexpr long fallbackColumns = 80;
constexpr long fallbackRows = 24;

/// Down one row, scrolling at the bottom, the column kept (ESC D): a line end the terminal's
/// line discipline leaves as it is.
constexpr char index[] = "\x1b" "D";
/// Back to the row's start, the fill erased, up to the row the run begins on and that row
/// erased. Erased cells are no text: a terminal that rewraps its rows on a resize, or copies a
/// selection, finds nothing there.
constexpr char eraseAndUp[] = "\r\x1b[K\x1b[A\x1b[K";

} // namespace

TerminalConsole::TerminalConsole(OutputFile terminal, bool withColours)
    : ByteConsole(terminal, withColours, LineBreak::carriageReturnNewline, true, true), file(terminal) {}

TPoint<long> TerminalConsole::reportedSize() {
  winsize size{};
  if (platform::os::getWindowSize(file.handle(), &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    return {size.ws_col, size.ws_row};
  return {fallbackColumns, fallbackRows};
}

void TerminalConsole::writeFirstRowBreak() {
  winsize size{};
  if (platform::os::getWindowSize(file.handle(), &size) != 0 || size.ws_col == 0) {
    writeLineBreak();
    return;
  }
  // Filled on a row of its own below, so that the row the cursor stood on never wraps: it ends
  // as a line end ends it, and holds no cell the fill wrote.
  out.append(index, sizeof index - 1);
  for (unsigned short column = 0; column < size.ws_col; ++column)
    out.append(" ", 1);
  out.append(eraseAndUp, sizeof eraseAndUp - 1);
}

bool TerminalConsole::setCursorPosition(const TPoint<long>& position) {
  const TPoint<long> screen = size();
  const long highestOnScreen = std::max(0L, cursor.lowestRow() - (screen.y - 1));
  if (position.x < 0 || position.x >= screen.x || position.y < highestOnScreen || position.y > cursor.lowestRow())
    return false;
  // Made straight in the buffer, which has room for it unless there was no memory for the buffer.
  char sequence[48];
  char* const room = out.reserve(sizeof sequence);
  char* const start = room != nullptr ? room : sequence;
  char* end = start;
  const long rows = position.y - cursor.currentRow();
  if (rows < 0)
    end = putControlSequence(end, static_cast<unsigned long>(-rows), 'A');
  else if (rows > 0)
    end = putControlSequence(end, static_cast<unsigned long>(rows), 'B');
  end = putControlSequence(end, static_cast<unsigned long>(position.x) + 1, 'G');
  if (room != nullptr)
    out.commit(end);
  else
    out.append(sequence, static_cast<std::size_t>(end - sequence));
  cursor.moveTo(position.x, position.y);
  return true;
}

} // namespace nuv::detail
