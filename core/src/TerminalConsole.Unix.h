#ifndef NUV_CORE_TERMINALCONSOLE_UNIX_H
#define NUV_CORE_TERMINALCONSOLE_UNIX_H

#include "ByteConsole.h"
#include "OutputFile.h"

#include <optional>

namespace nuv::detail {

/// Standard output on a POSIX terminal: UTF-8 text, attributes as SGR colour sequences and
/// cursor moves as CSI sequences. The terminal is never asked where its cursor is (that
/// would mean reading its input); the core keeps count from the column where it started,
/// taken as 0, wrapping at the width the terminal reports.
class TerminalConsole final : public ByteConsole {
public:
  /// Without colours (NO_COLOR) no attribute is written and the layout stays the same.
  TerminalConsole(OutputFile terminal, bool withColours);

  void write(std::wstring_view text) override;
  /// Ends the row only if it is open, without reading the terminal: as many spaces as the row
  /// is wide, then a carriage return. An empty row is filled and returned to; an open one
  /// wraps, and the cursor comes back to the start of the row below. Either way the cursor
  /// stands at the start of an empty row, the first the core counts. A "\n" where the
  /// terminal tells no width.
  void writeFirstRowBreak() override;
  /// The size is the terminal's; the cursor's row counts from the first row written on.
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  /// Any cell of the row, or of the rows still on the screen above and down to the lowest
  /// row reached.
  bool setCursorPosition(const TPoint<long>& position) override;
  /// Within an event the terminal's size is asked once, at its first need, and taken as lasting
  /// to its end.
  void beginEvent() override;
  void endEvent() override;

private:
  /// Texts up to this long are shown at once in the buffer's room, which then holds them
  /// beside what the event wrote before them; longer ones a run at a time.
  static constexpr std::size_t longestTextInOne = OutputBuffer::capacity / (2 * shownBytesPerUnit);

  long currentRowWidth() override { return terminalSize().x; }

  /// A text too long to be shown at once, a run at a time; out of line, so that the short
  /// texts' writes keep a small frame.
  [[gnu::noinline]] void writeInRuns(std::wstring_view text, long width);

  /// Columns and rows, as the terminal reports them now (or at its first call in the event);
  /// the cursor follows a change.
  TPoint<long> terminalSize();

  OutputFile file;
  /// The size asked in the event under way.
  std::optional<TPoint<long>> sizeInEvent;
};

} // namespace nuv::detail

#endif
