// Fuzzes the rows "run" shows of a command's output: its colour sequences left out, its line
// erases, carriage returns and backspaces applied, the rest shown as the console shows it.
// The output is read as "run" reads it, in pieces and reads whose sizes come from the input,
// onto rows of a width from the input. Checked for every input:
//   - the rows are those of each line given whole: where a line is cut, into pieces or reads,
//     changes nothing, not even inside a sequence or a character;
//   - a line in colour, a colour and an erase before it and a reset behind it, shows as the
//     line does;
//   - no row holds a carriage return or a backspace, and one without an escape, shown again,
//     is the same row: nothing in it moves the cursor, and it fits the row's width (an escape
//     left in a row may begin a sequence with what overwrote the text behind it, which the
//     console shows as text);
//   - a line that moves no cursor and holds no tab loses nothing: its rows put together are
//     the line;
//   - shown as the console shows it, a row holds no control but tabs, no bidirectional
//     control, nothing that could drive a terminal.
#include "FuzzedLines.h"
#include "TerminalRows.h"
#include "TextLines.h"
#include "unicode/ShownText.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

using Rows = std::vector<std::wstring>;

nuv_host::TerminalRows rowsInto(Rows& rows, std::size_t width) {
  return nuv_host::TerminalRows(
      [&rows](std::wstring row) {
        rows.push_back(std::move(row));
        return true;
      },
      width);
}

/// The line as text, decoded whole.
std::wstring textOf(const std::string& line) {
  std::wstring text = nuv::unicode::wideFromUtf8(line);
  std::replace(text.begin(), text.end(), L'\0', L'\u2400');
  return text;
}

bool drivesNothing(const std::wstring& row) {
  bool safe = true;
  nuv::unicode::forEachShownCodePoint(row, [&safe](char32_t c) {
    safe = safe && (c >= 0x20 || c == U'\t') && !(c >= 0x7F && c <= 0x9F) && !nuv::unicode::isBidiControl(c);
  });
  return safe;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t width = 8 + (size > 0 ? data[0] % 56 : 0);
  const std::size_t longest = 4 + (size > 1 ? data[1] % 64 : 0);
  const std::uint8_t seed = size > 2 ? data[2] : 0;

  Rows rows;
  nuv_host::TerminalRows terminal = rowsInto(rows, width);
  nuv_host::LineReader reader(fuzzed_lines::slowBytes(input, seed), longest);
  const long error = nuv_host::readTextLines(
      reader, {}, [&terminal](std::wstring text, bool endsLine) { return terminal.add(text, endsLine); });
  check(error == 0, "a read error on memory");
  check(terminal.finish(), "a row refused");

  Rows wholeLines;
  nuv_host::TerminalRows whole = rowsInto(wholeLines, width);
  for (const std::string& line : fuzzed_lines::linesOf(input)) {
    const std::wstring text = textOf(line);
    const std::size_t before = wholeLines.size();
    whole.add(text, true);
    Rows coloured;
    rowsInto(coloured, width).add(L"\x1B[01;31m\x1B[K" + text + L"\x1B[m", true);
    check(coloured == Rows(wholeLines.begin() + static_cast<std::ptrdiff_t>(before), wholeLines.end()),
          "a line in colour shows other than the line");
    if (text.find_first_of(L"\x1B\r\b\t") == std::wstring::npos) {
      std::wstring joined;
      for (std::size_t i = before; i < wholeLines.size(); ++i)
        joined += wholeLines[i];
      check(joined == text, "a plain line's rows are not the line");
    }
  }
  check(rows == wholeLines, "the rows of a line cut in pieces differ from those of the line whole");

  for (const std::wstring& row : rows) {
    check(row.find_first_of(L"\r\b") == std::wstring::npos, "a row holds a cursor move");
    if (row.find(L'\x1B') == std::wstring::npos) {
      Rows again;
      rowsInto(again, width).add(row, true);
      check(again == Rows{row}, "a row shown again is not the same row");
    }
    check(drivesNothing(row), "a row shows a control that could drive a terminal");
  }
  return 0;
}
