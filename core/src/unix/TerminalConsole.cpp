#include "TerminalConsole.h"
#include "../ColourSequence.h"
#include "UnixIo.h"

#include <cstdio>

namespace nuv::detail {

namespace {

constexpr long fallbackColumns = 80;
constexpr long fallbackRows = 24;

} // namespace

TerminalConsole::TerminalConsole(OutputFile file, bool colours) : file(file), out(file), colours(colours) {}

TPoint<long> TerminalConsole::terminalSize() {
  winsize size{};
  TPoint<long> cells{fallbackColumns, fallbackRows};
  if (unixIo().getWindowSize(file.descriptor(), &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    cells = {size.ws_col, size.ws_row};
  cursor.followWidth(cells.x);
  return cells;
}

void TerminalConsole::write(std::wstring_view text) {
  const long width = terminalSize().x;
  forEachShownCodePoint(text, [this, width](char32_t c) {
    if (c == U'\n')
      out.append("\r\n", 2);
    else
      out.appendUtf8(c);
    cursor.advance(c, width);
  });
}

bool TerminalConsole::setTextAttribute(unsigned long newAttribute) {
  if (colours && (!attributeShown || newAttribute != attribute)) {
    char sequence[colourSequenceCapacity];
    out.append(sequence, static_cast<std::size_t>(colourSequence(newAttribute, sequence)));
  }
  attribute = newAttribute;
  attributeShown = true;
  return true;
}

bool TerminalConsole::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  info.size = terminalSize();
  info.cursorPosition = {cursor.currentColumn(), cursor.currentRow()};
  info.attribute = attribute;
  return true;
}

bool TerminalConsole::setCursorPosition(const TPoint<long>& position) {
  const TPoint<long> size = terminalSize();
  const long highestOnScreen = std::max(0L, cursor.lowestRow() - (size.y - 1));
  if (position.x < 0 || position.x >= size.x || position.y < highestOnScreen || position.y > cursor.lowestRow())
    return false;
  char sequence[48];
  const long rows = position.y - cursor.currentRow();
  int length = 0;
  if (rows < 0)
    length = std::snprintf(sequence, sizeof sequence, "\x1b[%ldA", -rows);
  else if (rows > 0)
    length = std::snprintf(sequence, sizeof sequence, "\x1b[%ldB", rows);
  length += std::snprintf(sequence + length, sizeof sequence - length, "\x1b[%ldG", position.x + 1);
  out.append(sequence, static_cast<std::size_t>(length));
  cursor.moveTo(position.x, position.y);
  return true;
}

bool TerminalConsole::flush() {
  const bool ok = out.flush();
  if (!ok)
    attributeShown = false;
  return ok;
}

} // namespace nuv::detail
