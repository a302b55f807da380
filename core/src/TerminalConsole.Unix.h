#ifndef NUV_CORE_TERMINALCONSOLE_UNIX_H
#define NUV_CORE_TERMINALCONSOLE_UNIX_H

#include "ConsoleAttribute.h"
#include "ConsoleBackend.h"
#include "CursorTracker.h"
#include "OutputBuffer.h"

#include <optional>

namespace nuv::detail {

/// Standard output on a POSIX terminal: UTF-8 text, attributes as SGR colour sequences and
/// cursor moves as CSI sequences. The terminal is never asked where its cursor is (that
/// would mean reading its input); the core keeps count from the column where it started,
/// taken as 0, wrapping at the width the terminal reports.
class TerminalConsole final : public ConsoleBackend {
public:
  /// Without colours (NO_COLOR) no attribute is written and the layout stays the same.
  TerminalConsole(OutputFile terminal, bool withColours);

  void write(std::wstring_view text) override;
  void writeLineBreak() override;
  /// Ends the row only if it is open, without reading the terminal: as many spaces as the row
  /// is wide, then a carriage return. An empty row is filled and returned to; an open one
  /// wraps, and the cursor comes back to the start of the row below. Either way the cursor
  /// stands at the start of an empty row, the first the core counts. A "\n" where the
  /// terminal tells no width.
  void writeFirstRowBreak() override;
  /// Writes a colour sequence only when the attribute changes.
  bool setTextAttribute(unsigned long attribute) override;
  /// The size is the terminal's; the cursor's row counts from the first row written on.
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  /// Any cell of the row, or of the rows still on the screen above and down to the lowest
  /// row reached.
  bool setCursorPosition(const TPoint<long>& position) override;
  bool flush() override;
  /// Within an event the terminal's size is asked once, and taken as lasting to its end;
  /// the event's end writes out what is held.
  void beginEvent() override;
  void endEvent() override;

private:
  /// Texts up to this long are shown at once in the buffer's room; longer ones a run at a time.
  static constexpr std::size_t longestTextInOne = OutputBuffer::capacity / 4;

  /// A text too long to be shown at once, a run at a time; out of line, so that the short
  /// texts' writes keep a small frame.
  [[gnu::noinline]] void writeInRuns(std::wstring_view text, long width);

  /// Columns and rows, as the terminal reports them now (or at its first call in the event);
  /// the cursor follows a change.
  TPoint<long> terminalSize();

  OutputFile file;
  OutputBuffer out;
  CursorTracker cursor;
  bool colours;
  unsigned long attribute = defaultAttribute;
  /// False after a failed write: what the terminal shows is no longer known, so the next
  /// attribute is written even when it is the one held.
  bool attributeShown = true;
  bool inEvent = false;
  /// The size asked in the event under way.
  std::optional<TPoint<long>> sizeInEvent;
};

} // namespace nuv::detail

#endif
