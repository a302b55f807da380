#ifndef NUV_CORE_TERMINALCONSOLE_UNIX_H
#define NUV_CORE_TERMINALCONSOLE_UNIX_H

#include "ByteConsole.h"
#include "OutputFile.h"

namespace nuv::detail {

/// Standard output on a POSIX terminal: UTF-8 text, attributes as SGR colour sequences and
/// cursor moves as CSI sequences. The terminal is never asked where its cursor is (that
/// would mean reading its input); the core keeps count from the column where it started,
/// taken as 0, wrapping at the width the terminal reports.
class TerminalConsole final : public ByteConsole {
public:
  /// Without colours (NO_COLOR) no attribute is written and the layout stays the same.
  TerminalConsole(OutputFile terminal, bool withColours);

  /// Ends the row only if it is open, without reading the terminal: as many spaces as the row
  /// is wide, then a carriage return. An empty row is filled and returned to; an open one
  /// wraps, and the cursor comes back to the start of the row below. Either way the cursor
  /// stands at the start of an empty row, the first the core counts. A "\n" where the
  /// terminal tells no width.
  void writeFirstRowBreak() override;
  /// Any cell of the row, or of the rows still on the screen above and down to the lowest
  /// row reached.
  bool setCursorPosition(const TPoint<long>& position) override;

private:
  /// As the terminal reports them, or 80 by 24 where it does not.
  TPoint<long> reportedSize() override;

  OutputFile file;
};

} // namespace nuv::detail

#endif
