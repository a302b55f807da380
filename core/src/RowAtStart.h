#ifndef NUV_CORE_ROWATSTART_H
#define NUV_CORE_ROWATSTART_H

#include "OutputFile.h"

namespace nuv::detail {

/// What stands on the row that a file or pipe continues when the process begins to write to
/// it, which decides whether its first row break is needed.
enum class RowAtStart {
  /// Nothing, or a whole line.
  Ended,
  /// Part of a line, or nothing is known.
  MayBeOpen,
};

/// For standard output when it is no terminal: a regular file is ended when nothing stands
/// before where the next text goes or the byte there is "\n"; a pipe, or a file the core
/// cannot read, is taken as ended, since the tools that write to it around a run write whole
/// lines. The platforms' parts are in RowAtStart.Unix.cpp and RowAtStart.Windows.cpp.
RowAtStart rowAtStartOf(NativeHandle output);

} // namespace nuv::detail

#endif
