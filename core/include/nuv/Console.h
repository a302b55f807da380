#ifndef NUV_CONSOLE_H
#define NUV_CONSOLE_H

#include "nuv/ConsoleScreenBufferInfo.h"
#include "nuv/CoreApi.h"
#include "nuv/TPoint.h"

namespace nuv {

/// The process's console: its standard output, seen as a screen with a cursor and colours.
///
/// Attributes are console attribute words: bit 0 blue, 1 green, 2 red, 3 intensity for the
/// foreground, bits 4 to 7 the same for the background; 7 is the default grey.
class NUV_CORE_API Console {
public:
  Console() = delete;

  /// Writes formatted text at the cursor in the current attribute and leaves the cursor
  /// behind it; "\n" moves it to the start of the next row. The format follows the
  /// platform's wide printf, except that "%s" always takes a const wchar_t*. Control
  /// characters other than "\n" and "\t" are shown as visible characters, never obeyed.
  static void output(const wchar_t* format, ...);
  /// Text written afterwards has this attribute.
  static bool setTextAttribute(unsigned long attribute);
  /// Fills the record with the console's state; leaves it untouched and returns false when
  /// the state cannot be read.
  static bool getScreenBufferInfo(ConsoleScreenBufferInfo& info);
  /// Moves the cursor without writing text; returns false, and does not move, when the
  /// console cannot reach that cell.
  static bool setCursorPosition(const TPoint<long>& position);

  /// The system's error code (errno on POSIX, GetLastError on Windows) of the first write to
  /// standard output that failed since the process started, or 0 while none has. Console
  /// operations do not stop at a failure; a host asks this to learn that output was lost.
  static long firstWriteError();
};

} // namespace nuv

#endif
