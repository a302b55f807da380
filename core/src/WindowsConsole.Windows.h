#ifndef NUV_CORE_WINDOWSCONSOLE_WINDOWS_H
#define NUV_CORE_WINDOWSCONSOLE_WINDOWS_H

#include "ConsoleAttribute.h"
#include "ConsoleBackend.h"
#include "OutputFile.h"

#include <cstddef>

namespace nuv::detail {

/// Standard output on a Win32 console: each operation is the console request of the same
/// name, on the screen buffer standard output was when the backend was made, and reports its
/// success. Every request is a round trip to the console, so none is made that would change
/// nothing the console shows or holds:
///   - text is held and written in one request with the text after it, until a request that
///     depends on it, the end of the event or a flush; line breaks alone are written after an
///     attribute change that follows them, as they leave no attribute in a cell;
///   - an attribute the console has already, as the core last set or read it, is not set
///     again (one set by others, another process or the console API itself, is learned at the
///     next read of the state);
///   - within an event, the state is read once for as long as nothing has changed it.
class WindowsConsole final : public ConsoleBackend {
public:
  /// Without colours (NO_COLOR) no attribute is set: text keeps the console's own.
  WindowsConsole(NativeHandle console, bool withColours) : screen(console), colours(withColours) {}

  void write(std::wstring_view text) override;
  void writeLineBreak() override;
  /// The console knows its cursor: a "\n" unless it stands at the start of a row.
  void writeFirstRowBreak() override;
  bool setTextAttribute(unsigned long attribute) override;
  /// The record's size is the buffer's size, its attribute the current one.
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  bool setCursorPosition(const TPoint<long>& position) override;
  /// Writes the text held; its failures are noted (WriteErrors.h), never reported here.
  bool flush() override;
  void beginEvent() override { inEvent = true; }
  void endEvent() override;

private:
  /// setTextAttribute without the end of a coloured run.
  bool applyAttribute(unsigned long attribute);
  void put(char32_t c);
  /// Writes the text held, in as few requests as the console takes it.
  void writeOut();

  NativeHandle screen;
  bool colours;
  /// UTF-16 text held for WriteConsoleW, written a chunk at a time; kept here rather than on
  /// the caller's stack.
  static constexpr std::size_t chunkSize = 4096;
  wchar_t chunk[chunkSize];
  std::size_t used = 0;
  /// What is held is line breaks alone.
  bool onlyLineBreaks = true;
  /// The attribute last set, by which a coloured run's end is found.
  unsigned long attributeSet = defaultAttribute;
  /// The console's current attribute, once the core has set or read it.
  bool attributeKnown = false;
  unsigned long knownAttribute = 0;
  bool inEvent = false;
  /// The state read in the event under way, while nothing since has changed it.
  bool stateKnown = false;
  ConsoleScreenBufferInfo knownState;
};

} // namespace nuv::detail

#endif
