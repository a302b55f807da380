// Fuzzes how a command's output is split into the rows "run" shows. Checked for every input,
// with the longest piece and the sizes of the reads taken from the input:
//   - every byte is shown once, in order: the rows put together are the lines put together,
//     each decoded as text to show (UTF-8, invalid sequences as U+FFFD, NUL as U+2400);
//   - each line's rows put together are that line, so no row holds the end of one line and
//     the start of the next;
//   - a row is empty only where the output has an empty line, and then it is that line's
//     one row: a line end that falls at the end of a piece, "\r\n" split between two reads
//     or not, makes no empty row;
//   - no row is longer than the longest piece;
//   - a line's last row, and only that, says that it ends the line.
#include "FuzzedLines.h"
#include "TextLines.h"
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

/// The line as text to show.
std::wstring shown(const std::string& line) {
  std::wstring text = nuv::unicode::wideFromUtf8(line);
  std::replace(text.begin(), text.end(), L'\0', L'\u2400');
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t longest = 4 + (size > 0 ? data[0] % 64 : 0);
  const std::uint8_t seed = size > 1 ? data[1] : 0;

  nuv_host::LineReader reader(fuzzed_lines::slowBytes(input, seed), longest);
  std::vector<std::wstring> rows;
  std::vector<bool> rowEndsLine;
  const long error = nuv_host::readTextLines(reader, {}, [&](std::wstring row, bool endsLine) {
    rows.push_back(std::move(row));
    rowEndsLine.push_back(endsLine);
    return true;
  });
  check(error == 0, "a read error on memory");

  std::size_t next = 0;
  for (const std::string& line : fuzzed_lines::linesOf(input)) {
    const std::wstring text = shown(line);
    check(next < rows.size(), "a line not shown");
    if (text.empty()) {
      check(rowEndsLine[next], "an empty line's row does not end it");
      check(rows[next++].empty(), "an empty line shown as a row with text");
      continue;
    }
    std::wstring joined;
    while (joined.size() < text.size() && next < rows.size()) {
      check(!rows[next].empty(), "an empty row the output did not have");
      check(rows[next].size() <= longest, "a row longer than the longest piece");
      joined += rows[next];
      check(rowEndsLine[next++] == (joined.size() >= text.size()), "a row that says wrongly whether its line ends");
    }
    check(joined == text, "a line's rows are not the line, in order");
  }
  check(next == rows.size(), "a row beyond the output's lines");
  return 0;
}
