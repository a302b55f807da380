#ifndef NUV_CORE_WINDOWS_WINDOWSCONSOLE_H
#define NUV_CORE_WINDOWS_WINDOWSCONSOLE_H

#include "../ConsoleBackend.h"

namespace nuv::detail {

/// Standard output on a Win32 console: each operation is the console call of the same name,
/// made on whatever screen buffer standard output is at the time, and reports its success.
class WindowsConsole final : public ConsoleBackend {
public:
  /// Without colours (NO_COLOR) no attribute is set: text keeps the console's own.
  explicit WindowsConsole(bool colours) : colours(colours) {}

  void write(std::wstring_view text) override;
  bool setTextAttribute(unsigned long attribute) override;
  /// The record's size is the buffer's size, its attribute the current one.
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  bool setCursorPosition(const TPoint<long>& position) override;
  /// Every call has reached the console already.
  bool flush() override { return true; }

private:
  bool colours;
};

} // namespace nuv::detail

#endif
