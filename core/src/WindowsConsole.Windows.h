#ifndef NUV_CORE_WINDOWSCONSOLE_WINDOWS_H
#define NUV_CORE_WINDOWSCONSOLE_WINDOWS_H

#include "ConsoleBackend.h"

#include <cstddef>

namespace nuv::detail {

/// Standard output on a Win32 console: each operation is the console call of the same name,
/// made on whatever screen buffer standard output is at the time, and reports its success.
class WindowsConsole final : public ConsoleBackend {
public:
  /// Without colours (NO_COLOR) no attribute is set: text keeps the console's own.
  explicit WindowsConsole(bool withColours) : colours(withColours) {}

  void write(std::wstring_view text) override;
  /// The console knows its cursor: a "\n" unless it stands at the start of a row.
  void writeFirstRowBreak() override;
  bool setTextAttribute(unsigned long attribute) override;
  /// The record's size is the buffer's size, its attribute the current one.
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  bool setCursorPosition(const TPoint<long>& position) override;
  /// Every call has reached the console already.
  bool flush() override { return true; }

private:
  void put(char32_t c);
  void writeOut();

  bool colours;
  /// UTF-16 text collected for WriteConsoleW, written a chunk at a time; kept here rather than
  /// on the caller's stack.
  static constexpr std::size_t chunkSize = 4096;
  wchar_t chunk[chunkSize];
  std::size_t used = 0;
};

} // namespace nuv::detail

#endif
