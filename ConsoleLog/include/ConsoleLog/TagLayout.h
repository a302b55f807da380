#ifndef NUV_CONSOLELOG_TAGLAYOUT_H
#define NUV_CONSOLELOG_TAGLAYOUT_H

// Where the console log module puts a result's tag, for the module and for a host that draws
// in the tag's cells before the result comes.

namespace nuv::ConsoleLog {

/// The module's file name without its extension and configuration suffix.
inline constexpr char moduleName[] = "nuv_ConsoleLog";

/// The column the tag starts at, counting from 0.
inline constexpr long resultColumn = 56;
/// The tag's width in cells: "[  OK  ]", "[ FAIL ]".
inline constexpr long tagWidth = 8;
/// A cursor further right than this sends the tag to the next row.
inline constexpr long breakThreshold = 48;

/// Whether a result's tag stands on the row the cursor is on.
constexpr bool tagStaysOnTheRow(long cursorColumn) { return cursorColumn <= breakThreshold; }

} // namespace nuv::ConsoleLog

#endif
