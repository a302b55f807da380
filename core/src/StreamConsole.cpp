/*
 * Turns wide text into plain UTF-8 in the output buffer and counts the row and column reached as
 * it goes. Position queries and cursor moves work from that count alone. Whatever is appended as
 * text must therefore also advance the cursor, or later padding lands in the wrong column.
 */
#include "StreamConsole.h"
#include "EscapeSequences.h"
#include "ShownUtf8.h"
#include "unicode/ShownText.h"

#include <algorithm>

namespace nuv::detail {

namespace {
constexpr long unboundedRow = 0;
}

void StreamConsole::write(std::wstring_view text) {
  // Without room from the buffer, a short text takes the run path too.
  if (char* room = text.size() <= longestTextInOne ? out.reserve(shownBytesPerUnit * text.size()) : nullptr)
    out.commit(putShownUtf8<LineBreak::newline>(text, room, cursor, unboundedRow));
  else
    writeInRuns(text);
}

void StreamConsole::writeInRuns(std::wstring_view text) {
  unicode::forEachShownRun(
      text,
      [this](const wchar_t* ascii, std::size_t size) {
        // May take fewer than offered: of "ab\n" it takes two units, and only those are counted.
        const std::size_t taken = out.appendPrintableAscii(ascii, size);
        cursor.advanceNarrow(taken, unboundedRow);
        return taken;
      },
      [this](char32_t c) {
        cursor.advance(c, unboundedRow);
        out.appendUtf8(c);
      });
}

void StreamConsole::writeFirstRowBreak() {
  // What write gives a "\n", without a second use of write's loop, which would cost each
  // later event its inlining.
  if (!rowEndedAtStart) {
    out.append("\n", 1);
    cursor.advance(U'\n', unboundedRow);
  }
}

bool StreamConsole::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  info.size = {0, 0};
  info.cursorPosition = {cursor.currentColumn(), cursor.currentRow()};
  info.attribute = attribute;
  return true;
}

bool StreamConsole::setCursorPosition(const TPoint<long>& position) {
  // Output already written can't be taken back, so other moves are refused before anything is
  // appended.
  if (position.y != cursor.currentRow() || position.x < cursor.currentColumn())
    return false;
  static constexpr char spaces[] = "                                                                ";
  // Going from column 10 to 14 appends four spaces; staying at 10 appends none and succeeds.
  for (long left = position.x - cursor.currentColumn(); left > 0;) {
    const std::size_t part = std::min<std::size_t>(static_cast<std::size_t>(left), sizeof spaces - 1);
    out.append(spaces, part);
    cursor.advanceNarrow(part, unboundedRow);
    left -= static_cast<long>(part);
  }
  return true;
}

} // namespace nuv::detail
