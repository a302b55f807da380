#include "WindowsConsole.Windows.h"

#include "FileIo.Windows.h"
#include "WriteErrors.h"
#include "unicode/ShownText.h"
#include "unicode/WideEncoding.h"

#include <windows.h>

namespace nuv::detail {

namespace {

HANDLE standardOutput() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool fitsCoordinate(long value) { return value >= 0 && value <= SHRT_MAX; }

} // namespace

void WindowsConsole::write(std::wstring_view text) {
  unicode::forEachShownCodePoint(text, [this](char32_t c) { put(c); });
  writeOut();
}

void WindowsConsole::writeFirstRowBreak() {
  CONSOLE_SCREEN_BUFFER_INFO state;
  if (!GetConsoleScreenBufferInfo(standardOutput(), &state) || state.dwCursorPosition.X != 0) {
    // What write gives a "\n", without a second use of write's loop.
    put(U'\n');
    writeOut();
  }
}

void WindowsConsole::put(char32_t c) {
  if (used + unicode::longestWideSequence > chunkSize)
    writeOut();
  used += unicode::encodeWide(c, chunk + used);
}

void WindowsConsole::writeOut() {
  if (const long error = platform::writeAllToConsole(standardOutput(), chunk, used))
    noteWriteError(error);
  used = 0;
}

bool WindowsConsole::setTextAttribute(unsigned long attribute) {
  if (attribute > 0xFFFF)
    return false;
  if (!colours)
    return true;
  return SetConsoleTextAttribute(standardOutput(), static_cast<WORD>(attribute)) != 0;
}

bool WindowsConsole::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  CONSOLE_SCREEN_BUFFER_INFO state;
  if (!GetConsoleScreenBufferInfo(standardOutput(), &state))
    return false;
  info.size = {state.dwSize.X, state.dwSize.Y};
  info.cursorPosition = {state.dwCursorPosition.X, state.dwCursorPosition.Y};
  info.attribute = state.wAttributes;
  return true;
}

bool WindowsConsole::setCursorPosition(const TPoint<long>& position) {
  if (!fitsCoordinate(position.x) || !fitsCoordinate(position.y))
    return false;
  const COORD cell{static_cast<SHORT>(position.x), static_cast<SHORT>(position.y)};
  return SetConsoleCursorPosition(standardOutput(), cell) != 0;
}

} // namespace nuv::detail
