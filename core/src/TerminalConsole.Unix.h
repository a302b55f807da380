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

  /// Ends the row only if it is open, without reading the terminal and leaving no cell
  /// written: down one row, as many spaces as the row is wide, back to the row's start and up
  /// one, each row erased on the way. Filled from the first column, the row below is filled
  /// and returned to, and the cursor comes back to the row it started on; filled from further
  /// right, it wraps, and the cursor comes back to the row below the one it started on. Either
  /// way the cursor stands at the start of an empty row, the first the core counts, and the row
  /// above it ends as a line end ends it. A "\n" where the terminal tells no width.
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
