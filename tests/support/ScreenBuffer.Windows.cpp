/*
 * Makes a console screen buffer and reads its text, attributes and state back. The constructor
 * reports trouble through whyNot instead of throwing, so failure() is to be checked before the
 * buffer is used. Text and attribute reads start at the full length asked for and are then cut to
 * the number of cells the console reports.
 */
#include "ScreenBuffer.Windows.h"

namespace testing_support {

ScreenBuffer::ScreenBuffer(SHORT columnCount, SHORT rowCount) : columns(columnCount) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) {
    whyNot = "no console: run this test in a pseudo-terminal (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  // When only the sizing fails, the handle stays open beside the message, and the destructor still
  // closes it.
  if (!SetConsoleScreenBufferSize(buffer, COORD{columnCount, rowCount}))
    whyNot = "cannot size the screen buffer (error " + std::to_string(GetLastError()) + ")";
  SetConsoleTextAttribute(buffer, 7);
}

ScreenBuffer::~ScreenBuffer() {
  if (buffer != INVALID_HANDLE_VALUE)
    CloseHandle(buffer);
}

std::wstring ScreenBuffer::text(SHORT row, SHORT column, DWORD length) const {
  std::wstring cells(length, L'\0');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(buffer, cells.data(), length, COORD{column, row}, &read);
  cells.resize(read);
  return cells;
}

std::wstring ScreenBuffer::rowText(SHORT row) const {
  std::wstring cells = text(row, 0, static_cast<DWORD>(columns));
  // In a row of spaces nothing is found, and npos + 1 wraps to 0, so the whole row is erased; "ab
  // " is cut from index 2.
  cells.erase(cells.find_last_not_of(L' ') + 1);
  return cells;
}

std::basic_string<WORD> ScreenBuffer::attributes(SHORT row, SHORT column, DWORD length) const {
  std::basic_string<WORD> cells(length, 0);
  DWORD read = 0;
  ReadConsoleOutputAttribute(buffer, cells.data(), length, COORD{column, row}, &read);
  cells.resize(read);
  return cells;
}

CONSOLE_SCREEN_BUFFER_INFO ScreenBuffer::state() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  return info;
}

} // namespace testing_support
