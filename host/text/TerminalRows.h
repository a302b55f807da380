#ifndef NUV_HOST_TERMINALROWS_H
#define NUV_HOST_TERMINALROWS_H

#include "LineReader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nuv_host {

/// The cells of the widest row TerminalRows keeps: as many as the longest piece of a line has
/// bytes, so that a plain ASCII line shows in the same rows as its pieces.
inline constexpr std::size_t widestRow = longestLinePiece;

/// A command's output lines as a terminal would have shown them, each line on a row of cells,
/// and the text of each row as the host logs it, which drives nothing.
///
/// Colour sequences (ESC "[" digits, ";" and ":", then "m") are left out. A carriage return
/// takes the cursor back to the row's start, a backspace one cell back, a tab on to the next
/// stop (every eight cells); what is written then takes the cells under the cursor, so that a
/// line a tool redraws shows as it last stood. Erasing the line (ESC "[K", "[0K", "[1K",
/// "[2K") blanks its cells from the cursor to the end, from the start to the cursor, or all.
/// Every other character takes the cells it is shown in (unicode/ShownText.h) and stays in the
/// text as it is, for the console to show: other sequences, controls a terminal would obey in
/// a way text cannot show. A character that overwrites part of a wider one blanks the rest of
/// it. A mark, a character of no cells, goes with the character before the cursor; where there
/// is none, with the character written where the cursor stands, or the one standing there.
///
/// A row is passed on when its line ends, without the blanks behind its last character, the
/// cells a tab passed over as tabs; a line longer than the row (`width` cells) goes on to
/// another row, as a terminal wraps one, and keeps no more than that in memory. A line that
/// moves no cursor shows as its text.
class TerminalRows {
public:
  /// Takes a row's text; false stops the rows.
  using RowTaker = std::function<bool(std::wstring row)>;

  explicit TerminalRows(RowTaker takeRow, std::size_t width = widestRow);

  /// Adds the next text of the line, which ends with it when `endsLine`; false once a row was
  /// refused, after which nothing more is taken.
  bool add(std::wstring text, bool endsLine);
  /// Ends the line the text added so far left open, as an input cut short leaves it.
  bool finish();

private:
  enum class Sequence { none, escape, parameters };

  void take(char32_t c);
  /// Acts on a character outside any sequence.
  void act(char32_t c);
  /// Shows what was held of a sequence that turned out to be none it acts on, as characters.
  void releaseHeld();
  bool endSequence(char32_t final);
  void write(char32_t c, std::size_t width);
  /// Joins a mark, a character of no cells, to the character it goes with.
  void join(char32_t mark);
  void addMark(std::size_t at, char32_t mark);
  void tab();
  void erase(int how);
  /// The first cell of the character in the cell.
  std::size_t leadOf(std::size_t at) const;
  bool holdsMarksAlone(char32_t cell) const;
  void blankCharacterAt(std::size_t at);
  void release(std::size_t at);
  std::wstring takeCluster(std::size_t at);
  char32_t newCluster(std::wstring text, bool marksAlone);
  /// Moves a row written in order into cells, where the cursor can go back over it.
  void keepInCells();
  /// The row's text, without the blanks behind its last character.
  std::wstring rowText();
  /// Passes the row on and starts an empty one.
  void passRow(bool lineEnds);

  RowTaker takeRow;
  const std::size_t rowWidth;
  bool refused = false;
  bool lineStarted = false;
  bool rowPassed = false; ///< A row of the line was passed on.

  /// A row written in order from its start, the cursor behind it, as nearly every row is, is
  /// held as its text, `plain`, which takes a fraction of the memory of its cells; the first
  /// move back, erase, tab or mark that stands alone puts it in `cells`.
  bool inOrder = true;
  std::wstring plain;
  /// A cell holds a code point, or one of the values past the last one (TerminalRows.cpp).
  std::vector<char32_t> cells;
  std::size_t cursor = 0;
  /// Marks, with the character they go with unless they stand alone.
  struct Cluster {
    std::wstring text;
    bool marksAlone;
  };
  std::vector<Cluster> clusters;
  std::vector<std::uint32_t> freeClusters;

  Sequence sequence = Sequence::none;
  std::wstring held; ///< The sequence so far.
};

} // namespace nuv_host

#endif
