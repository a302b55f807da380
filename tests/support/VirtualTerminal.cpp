/*
 * Keeps a terminal's screen in libvterm and answers questions about its text, colours, cursor,
 * title and bells. Bytes go in through feed; while libvterm parses them it updates its cells and
 * calls back into the object for rows pushed off the top, title changes and bells. The row, cell
 * and cursor queries read libvterm's current state at each call, so a result reflects what was fed
 * before it. history puts the stored rows in front of those still on the screen.
 */
#include "VirtualTerminal.h"

#include <vterm.h>

#include <algorithm>

namespace {

// The cell starts zeroed, so a position for which libvterm fills in nothing reads as a blank.
VTermScreenCell cellAt(VTermScreen* screen, int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
  return cell;
}

VirtualTerminal::Colour colourOf(const VTermColor& colour, bool isDefault) {
  if (isDefault)
    return VirtualTerminal::defaultColour;
  // A direct RGB colour has no palette index and gets -1, so two different RGB colours compare
  // equal.
  return VirtualTerminal::palette(VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1);
}

VirtualTerminal::Colour foregroundOf(const VTermScreenCell& cell) {
  VirtualTerminal::Colour colour = colourOf(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  colour.bold = cell.attrs.bold != 0;
  return colour;
}

/// The row made of these cells, the second halves of wide characters left out.
VirtualTerminal::Row rowOf(const VTermScreenCell* cells, int columns) {
  VirtualTerminal::Row row;
  for (int x = 0; x < columns; ++x) {
    // Skipping the second half for text and colours alike keeps one colour for each character.
    if (cells[x].chars[0] == static_cast<uint32_t>(-1))
      continue;
    // An empty cell counts as a space. Only the first code point is taken, so combining marks are
    // left out here, unlike in text().
    row.text += cells[x].chars[0] ? static_cast<char32_t>(cells[x].chars[0]) : U' ';
    row.foreground.push_back(foregroundOf(cells[x]));
  }
  // For "ab  " the last other character is at 1, so the length is 2. In a blank row the search
  // gives npos, and npos + 1 wraps to 0, which empties the row.
  const std::size_t length = row.text.find_last_not_of(U' ') + 1;
  row.text.resize(length);
  row.foreground.resize(length);
  return row;
}

} // namespace

VirtualTerminal::VirtualTerminal(int columns, int rows) : terminal(vterm_new(rows, columns)) {
  vterm_set_utf8(terminal, 1);
  screen = vterm_obtain_screen(terminal);
  // Static because libvterm keeps the pointer, not a copy. All instances share the table; the
  // object is told apart by the `this` passed along with it. The lambdas adapt libvterm's types to
  // the members' plain int and void* parameters.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp property, VTermValue* value, void* self) {
      return onTerminalProperty(property, value, self);
    };
    c.bell = &VirtualTerminal::onBell;
    c.sb_pushline = [](int width, const VTermScreenCell* cells, void* self) {
      return onScrolledOff(width, cells, self);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen, &callbacks, this);
  // The screen needs a reset before its first use; the 1 asks for a hard one.
  vterm_screen_reset(screen, 1);
}

// The screen belongs to the terminal and is freed with it.
VirtualTerminal::~VirtualTerminal() { vterm_free(terminal); }

void VirtualTerminal::feed(const std::string& bytes) {
  // In pieces of the size a terminal reads at a time: this libvterm fails on one of megabytes.
  constexpr std::size_t piece = 4096;
  // 10000 bytes go in as 4096, 4096 and 1808. A cut inside an escape sequence or a UTF-8 character
  // does no harm, as libvterm keeps its parsing state between writes.
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    vterm_input_write(terminal, bytes.data() + at, std::min(piece, bytes.size() - at));
}

void VirtualTerminal::resize(int columns, int rows) { vterm_set_size(terminal, rows, columns); }

int VirtualTerminal::onTerminalProperty(int property, void* value, void* self) {
  if (property == VTERM_PROP_TITLE)
    static_cast<VirtualTerminal*>(self)->windowTitle = static_cast<VTermValue*>(value)->string;
  return 1;
}

// The cells are turned into a Row during the call, so nothing here refers to libvterm's array
// afterwards. The width is that of the row as it was pushed off.
int VirtualTerminal::onScrolledOff(int columns, const void* cells, void* self) {
  static_cast<VirtualTerminal*>(self)->scrolledOff.push_back(rowOf(static_cast<const VTermScreenCell*>(cells), columns));
  return 1;
}

VirtualTerminal::Row VirtualTerminal::rowAt(int row) const {
  int rows = 0;
  int columns = 0;
  // Asked for at each call, so the width is right after a resize.
  vterm_get_size(terminal, &rows, &columns);
  std::vector<VTermScreenCell> cells(static_cast<std::size_t>(columns));
  for (int x = 0; x < columns; ++x)
    cells[x] = cellAt(screen, row, x);
  return rowOf(cells.data(), columns);
}

std::vector<VirtualTerminal::Row> VirtualTerminal::history() const {
  std::vector<Row> rows = scrolledOff;
  // Rows below the cursor are left out. With 3 rows scrolled off and the cursor on row 4, counted
  // from 0, the result has 3 + 5 = 8 rows.
  for (int row = 0; row <= cursorRow(); ++row)
    rows.push_back(rowAt(row));
  return rows;
}

int VirtualTerminal::onBell(void* self) {
  ++static_cast<VirtualTerminal*>(self)->bellCount;
  return 1;
}

std::u32string VirtualTerminal::text(int row, int column, int length) const {
  std::u32string result;
  // The length counts cells, not characters: 4 cells holding one wide and two narrow characters
  // give 3. Trailing blanks stay, unlike in rowText.
  for (int x = column; x < column + length; ++x) {
    const VTermScreenCell cell = cellAt(screen, row, x);
    if (cell.chars[0] == static_cast<uint32_t>(-1))
      continue; // the second half of a wide character
    result += cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
    // The further code points of a cell are combining marks on its first one.
    for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
      result += static_cast<char32_t>(cell.chars[i]);
  }
  return result;
}

std::u32string VirtualTerminal::rowText(int row) const { return rowAt(row).text; }

VirtualTerminal::Colour VirtualTerminal::foreground(int row, int column) const {
  return foregroundOf(cellAt(screen, row, column));
}

VirtualTerminal::Colour VirtualTerminal::background(int row, int column) const {
  const VTermScreenCell cell = cellAt(screen, row, column);
  return colourOf(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

int VirtualTerminal::cursorRow() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
  return position.row;
}

int VirtualTerminal::cursorColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
  return position.col;
}

std::string printable(const std::u32string& text) {
  std::string result;
  for (const char32_t c : text) {
    if (c >= 0x20 && c < 0x7F)
      result += static_cast<char>(c);
    else
      result += "\\u{" + std::to_string(static_cast<unsigned long>(c)) + "}";
  }
  return result;
}
