#ifndef NUV_TESTS_SCREENBUFFER_WINDOWS_H
#define NUV_TESTS_SCREENBUFFER_WINDOWS_H

#include <string>
#include <windows.h>

namespace testing_support {

/// A Win32 console screen buffer of its own, in attribute 7 and inheritable, so that a child
/// process can write to it too, read back cell by cell. Wine makes one only for a process
/// with a console: inside a pseudo-terminal.
class ScreenBuffer {
public:
  ScreenBuffer(SHORT columns, SHORT rows);
  ~ScreenBuffer();
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  /// Why the buffer could not be made; empty when it was.
  const std::string& failure() const { return whyNot; }
  HANDLE handle() const { return buffer; }

  std::wstring text(SHORT row, SHORT column, DWORD length) const;
  /// The row's text without the spaces after its last character.
  std::wstring rowText(SHORT row) const;
  /// The cells' attributes, as many as could be read.
  std::basic_string<WORD> attributes(SHORT row, SHORT column, DWORD length) const;
  CONSOLE_SCREEN_BUFFER_INFO state() const;

private:
  SHORT columns;
  HANDLE buffer;
  std::string whyNot;
};

} // namespace testing_support

#endif
