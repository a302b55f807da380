/*
 * Text collects as UTF-16 in one chunk, which goes out when it is full, when a request depends on
 * it, or when the event ends. Writes and cursor moves drop the cached console state, while an
 * attribute change corrects it in place. Failed text writes are only noted through noteWriteError;
 * attribute and cursor requests return their own result.
 */
#include "WindowsConsole.Windows.h"

#include "FileIo.Windows.h"
#include "WriteErrors.h"
#include "unicode/ShownText.h"
#include "unicode/WideEncoding.h"

#include <windows.h>

namespace nuv::detail {

namespace {

// COORD holds SHORTs: 32768 would wrap to -32768 in setCursorPosition's cast.
bool fitsCoordinate(long value) { return value >= 0 && value <= SHRT_MAX; }

} // namespace

void WindowsConsole::write(std::wstring_view text) {
  stateKnown = false;
  unicode::forEachShownCodePoint(text, [this](char32_t c) { put(c); });
}

void WindowsConsole::writeLineBreak() {
  stateKnown = false;
  put(U'\n');
}

void WindowsConsole::writeFirstRowBreak() {
  CONSOLE_SCREEN_BUFFER_INFO state;
  if (!GetConsoleScreenBufferInfo(screen, &state) || state.dwCursorPosition.X != 0)
    writeLineBreak();
}

void WindowsConsole::put(char32_t c) {
  // Room for the longest sequence is made first, so encodeWide cannot run past the chunk.
  if (used + unicode::longestWideSequence > chunkSize)
    writeOut();
  used += unicode::encodeWide(c, chunk + used);
  onlyLineBreaks = onlyLineBreaks && c == U'\n';
}

void WindowsConsole::writeOut() {
  if (const long error = platform::writeAllToConsole(screen, chunk, used))
    noteWriteError(error);
  used = 0;
  onlyLineBreaks = true;
}

bool WindowsConsole::setTextAttribute(unsigned long attribute) {
  // Compared before attributeSet is replaced. It follows what was asked for, even where
  // applyAttribute sets nothing because colours are off.
  const bool endsRun = endsColouredRun(attributeSet, attribute);
  attributeSet = attribute;
  const bool ok = applyAttribute(attribute);
  return (!endsRun || flush()) && ok;
}

bool WindowsConsole::applyAttribute(unsigned long attribute) {
  // The cast to WORD would cut 0x10007 to 7.
  if (attribute > 0xFFFF)
    return false;
  if (!colours || (attributeKnown && knownAttribute == attribute))
    return true;
  // Line breaks move the cursor and fill no cell: they go out with what follows, in the new
  // attribute.
  if (!onlyLineBreaks)
    writeOut();
  // After a failure the attribute counts as unknown, so asking for the same one again reaches the
  // console.
  attributeKnown = SetConsoleTextAttribute(screen, static_cast<WORD>(attribute)) != 0;
  knownAttribute = attribute;
  knownState.attribute = attribute;
  stateKnown = stateKnown && attributeKnown;
  return attributeKnown;
}

bool WindowsConsole::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  if (stateKnown) {
    info = knownState;
    return true;
  }
  // Held text still has to move the cursor before its position is read.
  writeOut();
  CONSOLE_SCREEN_BUFFER_INFO state;
  if (!GetConsoleScreenBufferInfo(screen, &state))
    return false;
  info.size = {state.dwSize.X, state.dwSize.Y};
  info.cursorPosition = {state.dwCursorPosition.X, state.dwCursorPosition.Y};
  info.attribute = state.wAttributes;
  attributeKnown = true;
  knownAttribute = state.wAttributes;
  knownState = info;
  stateKnown = inEvent;
  return true;
}

bool WindowsConsole::setCursorPosition(const TPoint<long>& position) {
  if (!fitsCoordinate(position.x) || !fitsCoordinate(position.y))
    return false;
  // Held text belongs at the old position.
  writeOut();
  stateKnown = false;
  const COORD cell{static_cast<SHORT>(position.x), static_cast<SHORT>(position.y)};
  return SetConsoleCursorPosition(screen, cell) != 0;
}

bool WindowsConsole::flush() {
  writeOut();
  return true;
}

void WindowsConsole::endEvent() {
  writeOut();
  inEvent = false;
  stateKnown = false;
}

} // namespace nuv::detail
