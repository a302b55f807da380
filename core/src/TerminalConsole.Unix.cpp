#include "TerminalConsole.Unix.h"

#include "EscapeSequences.h"
#include "ShownUtf8.h"
#include "SystemCalls.Unix.h"
#include "unicode/ShownText.h"

namespace nuv::detail {

namespace {

constexpr long fallbackColumns = 80;
constexpr long fallbackRows = 24;

} // namespace

TerminalConsole::TerminalConsole(OutputFile terminal, bool withColours)
    : ByteConsole(terminal, withColours, LineBreak::carriageReturnNewline, true, true), file(terminal) {}

TPoint<long> TerminalConsole::terminalSize() {
  if (sizeInEvent)
    return *sizeInEvent;
  winsize size{};
  TPoint<long> cells{fallbackColumns, fallbackRows};
  if (platform::os::getWindowSize(file.handle(), &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    cells = {size.ws_col, size.ws_row};
  cursor.followWidth(cells.x);
  if (inEvent)
    sizeInEvent = cells;
  return cells;
}

void TerminalConsole::write(std::wstring_view text) {
  const long width = rowWidth();
  if (char* room = text.size() <= longestTextInOne ? out.reserve(shownBytesPerUnit * text.size()) : nullptr)
    out.commit(putShownUtf8<LineBreak::carriageReturnNewline>(text, room, cursor, width));
  else
    writeInRuns(text, width);
}

void TerminalConsole::writeInRuns(std::wstring_view text, long width) {
  unicode::forEachShownRun(
      text,
      [this, width](const wchar_t* ascii, std::size_t size) {
        const std::size_t taken = out.appendPrintableAscii(ascii, size);
        cursor.advanceNarrow(taken, width);
        return taken;
      },
      [this, width](char32_t c) {
        // The terminal may be in raw mode, its output processing off, where "\n" alone only
        // moves down; the cursor's count needs column 0 after every line break.
        if (c == U'\n')
          out.append("\r\n", 2);
        else
          out.appendUtf8(c);
        cursor.advance(c, width);
      });
}

void TerminalConsole::writeFirstRowBreak() {
  winsize size{};
  if (platform::os::getWindowSize(file.handle(), &size) != 0 || size.ws_col == 0) {
    // What write gives a "\n", without a second use of write's loop, which would cost each
    // later event its inlining.
    out.append("\r\n", 2);
    cursor.advance(U'\n', 0);
    return;
  }
  for (unsigned short column = 0; column < size.ws_col; ++column)
    out.append(" ", 1);
  out.append("\r", 1);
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

void TerminalConsole::beginEvent() {
  sizeInEvent.reset();
  ByteConsole::beginEvent();
}

void TerminalConsole::endEvent() {
  ByteConsole::endEvent();
  sizeInEvent.reset();
}

} // namespace nuv::detail
