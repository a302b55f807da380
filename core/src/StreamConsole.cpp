#include "StreamConsole.h"
#include "ColourSequence.h"

namespace nuv::detail {

namespace {
constexpr long unboundedRow = 0;
}

void StreamConsole::write(std::wstring_view text) {
  forEachShownCodePoint(text, [this](char32_t c) {
    cursor.advance(c, unboundedRow);
    out.appendUtf8(c);
  });
}

bool StreamConsole::setTextAttribute(unsigned long newAttribute) {
  if (colours && newAttribute != attribute) {
    char sequence[colourSequenceCapacity];
    out.append(sequence, static_cast<std::size_t>(colourSequence(newAttribute, sequence)));
  }
  attribute = newAttribute;
  return true;
}

bool StreamConsole::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  info.size = {0, 0};
  info.cursorPosition = {cursor.currentColumn(), cursor.currentRow()};
  info.attribute = attribute;
  return true;
}

bool StreamConsole::setCursorPosition(const TPoint<long>& position) {
  if (position.y != cursor.currentRow() || position.x < cursor.currentColumn())
    return false;
  while (cursor.currentColumn() < position.x) {
    cursor.advance(U' ', unboundedRow);
    out.appendUtf8(U' ');
  }
  return true;
}

} // namespace nuv::detail
