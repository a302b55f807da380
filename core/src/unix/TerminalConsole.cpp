/*
 * Appends UTF-8 and escape sequences to an output buffer, and answers questions about cursor and
 * attribute from its own record rather than asking the terminal. A write first gets the terminal's
 * size, then advances the tracked cursor by what it appends, using that width. Cursor moves are
 * computed from the same record, so it has to stay in step with the output. Within an event the
 * size is read once and held until endEvent.
 */
#include "TerminalConsole.h"
#include "UnixIo.h"

namespace nuv::detail {

namespace {

constexpr unsigned long defaultAttribute = 7;
constexpr long fallbackColumns = 80;
constexpr long fallbackRows = 24;

/// The ANSI colour number (red 1, green 2, blue 4) of a console colour (blue 1, green 2, red 4).
unsigned ansiColour(unsigned long consoleColour) {
  // Swaps the lowest and the third bit and leaves green: blue 1 becomes 4, yellow 6 becomes 3.
  return ((consoleColour & 1) << 2) | (consoleColour & 2) | ((consoleColour & 4) >> 2);
}

/// Writes the decimal digits of the value at `out`; returns the end.
char* putDecimal(char* out, unsigned long value) {
  // Twenty digits hold the largest 64-bit value. They arrive lowest first and are copied out in
  // reverse; the do loop gives 0 its one digit.
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0)
    *out++ = digits[--count];
  return out;
}

char* putText(char* out, const char* text) {
  while (*text != '\0')
    *out++ = *text++;
  return out;
}

/// The SGR sequence for an attribute word. The console's default, grey on black, is the
/// terminal's own default; a black background is the terminal's background.
std::size_t colourSequence(unsigned long attribute, char (&sequence)[32]) {
  // The leading 0 resets earlier colours, so a black background needs no code. Attribute 0x1E
  // gives "ESC[0;93;44m": 90 + 3 for bright yellow, 40 + 4 for blue.
  char* out = putText(sequence, "\x1b[0");
  if ((attribute & 0xFF) != defaultAttribute) {
    const unsigned long foreground = attribute & 0xF;
    const unsigned long background = (attribute >> 4) & 0xF;
    out = putDecimal(putText(out, ";"), (foreground & 8 ? 90 : 30) + ansiColour(foreground));
    if (background != 0)
      out = putDecimal(putText(out, ";"), (background & 8 ? 100 : 40) + ansiColour(background));
  }
  *out++ = 'm';
  return static_cast<std::size_t>(out - sequence);
}

/// A CSI sequence with one count: "ESC [ count final".
char* putControl(char* out, unsigned long count, char final) {
  out = putDecimal(putText(out, "\x1b["), count);
  *out++ = final;
  return out;
}

} // namespace

TerminalConsole::TerminalConsole(OutputFile file, bool colours) : file(file), out(file), colours(colours) {}

TPoint<long> TerminalConsole::terminalSize() {
  if (sizeHeld)
    return heldSize;
  winsize size{};
  TPoint<long> cells{fallbackColumns, fallbackRows};
  // A failed call or a zero dimension leaves the 80 by 24 fallback.
  if (unixIo().getWindowSize(file.descriptor(), &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    cells = {size.ws_col, size.ws_row};
  cursor.followWidth(cells.x);
  if (inEvent) {
    heldSize = cells;
    sizeHeld = true;
  }
  return cells;
}

void TerminalConsole::write(std::wstring_view text) {
  const long width = terminalSize().x;
  forEachShownRun(
      text,
      [this, width](const wchar_t* ascii, std::size_t size) {
        // Fewer characters than offered may be taken; the cursor advances by that number alone.
        const std::size_t taken = out.appendPrintableAscii(ascii, size);
        cursor.advanceNarrow(taken, width);
        return taken;
      },
      [this, width](char32_t c) {
        // The "\r" returns to the first column even where the terminal driver does not translate
        // "\n".
        if (c == U'\n')
          out.append("\r\n", 2);
        else
          out.appendUtf8(c);
        cursor.advance(c, width);
      });
}

bool TerminalConsole::setTextAttribute(unsigned long newAttribute) {
  if (colours && (!attributeShown || newAttribute != attribute)) {
    char sequence[32];
    out.append(sequence, colourSequence(newAttribute, sequence));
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
  // With lowest row 30 and 24 rows on screen, the highest row still reachable is 30 - 23 = 7.
  const long highestOnScreen = std::max(0L, cursor.lowestRow() - (size.y - 1));
  if (position.x < 0 || position.x >= size.x || position.y < highestOnScreen || position.y > cursor.lowestRow())
    return false;
  // Holds two controls of at most 23 characters each: two to open, 20 digits and the final letter.
  char sequence[48];
  char* end = sequence;
  const long rows = position.y - cursor.currentRow();
  if (rows < 0)
    end = putControl(end, static_cast<unsigned long>(-rows), 'A');
  else if (rows > 0)
    end = putControl(end, static_cast<unsigned long>(rows), 'B');
  // Terminal columns count from 1, so x = 0 is sent as 1.
  end = putControl(end, static_cast<unsigned long>(position.x) + 1, 'G');
  out.append(sequence, static_cast<std::size_t>(end - sequence));
  cursor.moveTo(position.x, position.y);
  return true;
}

bool TerminalConsole::flush() {
  const bool ok = out.flush();
  // The lost bytes may have included a colour sequence, so the next setTextAttribute sends one
  // even for an unchanged attribute.
  if (!ok)
    attributeShown = false;
  return ok;
}

void TerminalConsole::beginEvent() { inEvent = true; }

void TerminalConsole::endEvent() {
  inEvent = false;
  sizeHeld = false;
}

} // namespace nuv::detail
