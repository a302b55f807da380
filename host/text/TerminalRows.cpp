#include "TerminalRows.h"

#include "unicode/CellWidth.h"
#include "unicode/ShownText.h"
#include "unicode/WideEncoding.h"

#include <algorithm>
#include <utility>

namespace nuv_host {

namespace {

constexpr char32_t escape = 0x1B;
constexpr std::size_t tabWidth = 8;
/// The most cells one unit of text takes: a tab's, or a character's shown in its longest form.
constexpr std::size_t widestUnit = std::max(tabWidth, nuv::unicode::longestShownForm);
/// A sequence held this long is none a terminal acts on: it is shown.
constexpr std::size_t longestSequence = 256;

// What a cell holds that is no code point.
constexpr char32_t blank = 0x110000;        ///< Erased, or passed over by a cursor move: a space.
constexpr char32_t tabGap = 0x110001;       ///< Passed over by a tab where nothing stood.
constexpr char32_t covered = 0x110002;      ///< Behind the first cell of a wider character.
constexpr char32_t firstCluster = 0x110003; ///< Marks, and the character they go with, in `clusters`.

bool holdsCharacter(char32_t cell) { return cell < blank || cell >= firstCluster; }

std::size_t cellsOf(char32_t c) {
  std::size_t cells = 0;
  nuv::unicode::showCodePoint(
      c, [&cells](char32_t shown) { cells += static_cast<std::size_t>(nuv::unicode::cellWidth(shown)); });
  return cells;
}

/// The cells of text that a row writes in order, character after character: none that moves
/// the cursor or begins a sequence, and no mark first, which would stand alone; 0 for any other.
std::size_t cellsInOrder(std::wstring_view text) {
  std::size_t cells = 0;
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end) {
    const char32_t c = nuv::unicode::decodeWide(next, end);
    if (c == escape || c == U'\r' || c == U'\b' || c == U'\t')
      return 0;
    const std::size_t width = cellsOf(c);
    if (width == 0 && cells == 0)
      return 0;
    cells += width;
  }
  return cells;
}

/// The cells of the text's first character.
std::size_t firstCells(std::wstring_view text) {
  const wchar_t* next = text.data();
  return cellsOf(nuv::unicode::decodeWide(next, next + text.size()));
}

bool isParameter(char32_t c) { return (c >= U'0' && c <= U'9') || c == U';' || c == U':'; }

/// What an erase sequence with these parameters erases: 0 from the cursor to the end, 1 from
/// the start to the cursor, 2 all; -1 for parameters no erase takes.
int eraseKindOf(std::wstring_view parameters) {
  const std::size_t significant = std::min(parameters.find_first_not_of(L'0'), parameters.size());
  const std::wstring_view value = parameters.substr(significant);
  if (value.empty())
    return 0;
  if (value == L"1")
    return 1;
  if (value == L"2")
    return 2;
  return -1;
}

/// Fills the cells from `from` to `to` that tabs passed over: with tabs to each stop among them,
/// spaces behind the last.
void appendTabs(std::wstring& row, std::size_t from, std::size_t to) {
  std::size_t at = from;
  for (std::size_t stop = (from / tabWidth + 1) * tabWidth; stop <= to; stop += tabWidth) {
    row += L'\t';
    at = stop;
  }
  row.append(to - at, L' ');
}

} // namespace

TerminalRows::TerminalRows(RowTaker taker, std::size_t width) : takeRow(std::move(taker)), rowWidth(width) {}

bool TerminalRows::add(std::wstring text, bool endsLine) {
  if (refused)
    return false;
  // A whole line that moves no cursor and cannot fill a row is its own row.
  if (!lineStarted && endsLine && text.size() <= rowWidth / widestUnit &&
      text.find_first_of(L"\x1B\r\b") == std::wstring::npos) {
    refused = !takeRow(std::move(text));
    return !refused;
  }
  lineStarted = true;
  // Text written in order that starts a row and fits it, as a long line's pieces are, becomes
  // the row as it is, without a copy; a full row is passed on first, as its first character
  // would pass it.
  if (inOrder && sequence == Sequence::none) {
    if (const std::size_t width = cellsInOrder(text); width > 0 && width <= rowWidth) {
      if (cursor > 0 && cursor + firstCells(text) > rowWidth)
        passRow(false);
      if (cursor == 0) {
        plain = std::move(text);
        cursor = width;
        if (endsLine)
          finish();
        return !refused;
      }
    }
  }
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end && !refused)
    take(nuv::unicode::decodeWide(next, end));
  if (endsLine)
    finish();
  return !refused;
}

bool TerminalRows::finish() {
  if (lineStarted) {
    releaseHeld();
    passRow(true);
  }
  lineStarted = false;
  rowPassed = false;
  return !refused;
}

void TerminalRows::take(char32_t c) {
  switch (sequence) {
  case Sequence::none:
    if (c == escape) {
      held.assign(1, static_cast<wchar_t>(escape));
      sequence = Sequence::escape;
    } else {
      act(c);
    }
    return;
  case Sequence::escape:
    if (c == U'[') {
      held += L'[';
      sequence = Sequence::parameters;
      return;
    }
    break;
  case Sequence::parameters:
    if (isParameter(c) && held.size() < longestSequence) {
      held += static_cast<wchar_t>(c);
      return;
    }
    if (endSequence(c))
      return;
    break;
  }
  releaseHeld();
  // Outside any sequence now; the character may begin one of its own.
  if (!refused)
    take(c);
}

bool TerminalRows::endSequence(char32_t final) {
  if (final == U'K') {
    const int eraseKind = eraseKindOf(std::wstring_view(held).substr(2));
    if (eraseKind < 0)
      return false;
    erase(eraseKind);
  } else if (final != U'm') {
    return false;
  }
  held.clear();
  sequence = Sequence::none;
  return true;
}

void TerminalRows::releaseHeld() {
  if (sequence == Sequence::none)
    return;
  sequence = Sequence::none;
  const std::wstring units = std::move(held);
  held.clear();
  for (const wchar_t unit : units) {
    if (refused)
      return;
    act(static_cast<char32_t>(unit));
  }
}

void TerminalRows::act(char32_t c) {
  switch (c) {
  case U'\r':
    keepInCells();
    cursor = 0;
    return;
  case U'\b':
    keepInCells();
    cursor -= cursor > 0 ? 1 : 0;
    return;
  case U'\t':
    keepInCells();
    tab();
    return;
  default:
    break;
  }
  if (const std::size_t width = cellsOf(c))
    write(c, width);
  else
    join(c);
}

void TerminalRows::write(char32_t c, std::size_t width) {
  if (cursor > 0 && cursor + width > rowWidth) {
    passRow(false);
    if (refused)
      return;
  }
  if (inOrder) {
    nuv::unicode::appendWide(plain, c);
    cursor += width;
    return;
  }
  const std::size_t end = cursor + width;
  if (cursor > cells.size())
    cells.resize(cursor, blank);
  // Marks that stood alone under the cursor go with the character.
  std::wstring text = cursor < cells.size() && holdsMarksAlone(cells[cursor]) ? takeCluster(cursor) : std::wstring();
  if (cursor < cells.size() && cells[cursor] == covered)
    blankCharacterAt(cursor);
  if (end < cells.size() && cells[end] == covered)
    blankCharacterAt(end);
  for (std::size_t at = cursor; at < std::min(end, cells.size()); ++at)
    release(at);
  if (end > cells.size())
    cells.resize(end);
  if (text.empty()) {
    cells[cursor] = c;
  } else {
    nuv::unicode::appendWide(text, c);
    cells[cursor] = newCluster(std::move(text), false);
  }
  std::fill(cells.begin() + static_cast<std::ptrdiff_t>(cursor) + 1, cells.begin() + static_cast<std::ptrdiff_t>(end),
            covered);
  cursor = end;
}

void TerminalRows::join(char32_t mark) {
  if (inOrder && cursor > 0) {
    nuv::unicode::appendWide(plain, mark);
    return;
  }
  keepInCells();
  // A mark goes with the character before the cursor, as a terminal draws it there.
  if (cursor > 0 && cursor <= cells.size()) {
    const std::size_t before = leadOf(cursor - 1);
    if (holdsCharacter(cells[before])) {
      addMark(before, mark);
      return;
    }
  }
  // Where there is none, the mark stays where the text has it, under the cursor: alone in a
  // cell that takes no room until a character is written there, or before what stands there.
  std::wstring text;
  nuv::unicode::appendWide(text, mark);
  if (cursor >= cells.size()) {
    cells.resize(cursor, blank);
    cells.push_back(newCluster(std::move(text), true));
    return;
  }
  const std::size_t under = leadOf(cursor);
  const char32_t cell = cells[under];
  if (holdsMarksAlone(cell)) {
    addMark(under, mark);
    return;
  }
  if (cell >= firstCluster)
    text += takeCluster(under);
  else if (cell < blank)
    nuv::unicode::appendWide(text, cell);
  else if (cell == blank)
    text += L' ';
  // Over a cell a tab passed, the mark stands alone, and the tab fills the cells around it.
  cells[under] = newCluster(std::move(text), cell == tabGap);
}

void TerminalRows::addMark(std::size_t at, char32_t mark) {
  if (cells[at] >= firstCluster) {
    nuv::unicode::appendWide(clusters[cells[at] - firstCluster].text, mark);
    return;
  }
  std::wstring text;
  nuv::unicode::appendWide(text, cells[at]);
  nuv::unicode::appendWide(text, mark);
  cells[at] = newCluster(std::move(text), false);
}

void TerminalRows::tab() {
  const std::size_t stop = std::min((cursor / tabWidth + 1) * tabWidth, rowWidth);
  if (stop <= cursor)
    return;
  if (cursor > cells.size())
    cells.resize(cursor, blank);
  if (stop > cells.size())
    cells.resize(stop, tabGap);
  cursor = stop;
}

void TerminalRows::erase(int how) {
  keepInCells();
  if (how == 0) {
    if (cursor >= cells.size())
      return;
    if (cells[cursor] == covered)
      blankCharacterAt(cursor);
    for (std::size_t at = cursor; at < cells.size(); ++at)
      release(at);
    cells.resize(cursor);
  } else if (how == 1) {
    const std::size_t end = std::min(cursor + 1, cells.size());
    if (end < cells.size() && cells[end] == covered)
      blankCharacterAt(end);
    for (std::size_t at = 0; at < end; ++at) {
      release(at);
      cells[at] = blank;
    }
  } else {
    for (std::size_t at = 0; at < cells.size(); ++at)
      release(at);
    cells.clear();
  }
}

std::size_t TerminalRows::leadOf(std::size_t at) const {
  while (at > 0 && cells[at] == covered)
    --at;
  return at;
}

bool TerminalRows::holdsMarksAlone(char32_t cell) const {
  return cell >= firstCluster && clusters[cell - firstCluster].marksAlone;
}

void TerminalRows::blankCharacterAt(std::size_t at) {
  const std::size_t lead = leadOf(at);
  release(lead);
  cells[lead] = blank;
  for (std::size_t behind = lead + 1; behind < cells.size() && cells[behind] == covered; ++behind)
    cells[behind] = blank;
}

void TerminalRows::release(std::size_t at) {
  if (cells[at] < firstCluster)
    return;
  const std::uint32_t cluster = cells[at] - firstCluster;
  clusters[cluster].text.clear();
  freeClusters.push_back(cluster);
  cells[at] = blank;
}

std::wstring TerminalRows::takeCluster(std::size_t at) {
  std::wstring text = std::move(clusters[cells[at] - firstCluster].text);
  release(at);
  return text;
}

char32_t TerminalRows::newCluster(std::wstring text, bool marksAlone) {
  std::uint32_t cluster;
  if (freeClusters.empty()) {
    cluster = static_cast<std::uint32_t>(clusters.size());
    clusters.push_back({std::move(text), marksAlone});
  } else {
    cluster = freeClusters.back();
    freeClusters.pop_back();
    clusters[cluster] = {std::move(text), marksAlone};
  }
  return firstCluster + cluster;
}

void TerminalRows::keepInCells() {
  if (!inOrder)
    return;
  inOrder = false;
  const std::wstring text = std::move(plain);
  plain = std::wstring();
  cursor = 0;
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end) {
    const char32_t c = nuv::unicode::decodeWide(next, end);
    if (const std::size_t width = cellsOf(c))
      write(c, width);
    else
      join(c);
  }
}

std::wstring TerminalRows::rowText() {
  if (inOrder) {
    std::wstring row = std::move(plain);
    plain = std::wstring();
    return row;
  }
  std::size_t end = cells.size();
  while (end > 0 && cells[end - 1] == blank)
    --end;
  std::wstring row;
  for (std::size_t at = 0; at < end;) {
    const char32_t cell = cells[at];
    if (cell == tabGap) {
      const std::size_t gapStart = at;
      while (at < end && cells[at] == tabGap)
        ++at;
      appendTabs(row, gapStart, at);
      continue;
    }
    if (cell == blank)
      row += L' ';
    else if (cell >= firstCluster)
      row += clusters[cell - firstCluster].text;
    else if (cell != covered)
      nuv::unicode::appendWide(row, cell);
    ++at;
  }
  return row;
}

void TerminalRows::passRow(bool lineEnds) {
  if (refused)
    return;
  std::wstring row = rowText();
  cells.clear();
  clusters.clear();
  freeClusters.clear();
  cursor = 0;
  inOrder = true;
  // A line whose last row the one before filled has no empty row after it.
  if (lineEnds && rowPassed && row.empty())
    return;
  rowPassed = true;
  refused = !takeRow(std::move(row));
}

} // namespace nuv_host
