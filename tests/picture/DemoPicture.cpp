// Draws the demo as a terminal shows it, as an SVG picture for README.md: the shipped host's
// --demo run on a pseudo-terminal, its bytes read by a terminal emulator, each cell drawn
// in the colour the emulator holds for it.
//   nuv_demo_picture --write PICTURE HOST   writes the picture
//   nuv_demo_picture --check PICTURE HOST   fails when PICTURE is not what --write would write
#include "PseudoTerminal.h"
#include "VirtualTerminal.h"
#include "unicode/Utf8.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int columns = 80;
constexpr int rows = 24;
constexpr int cellWidth = 9;
constexpr int rowHeight = 18;
constexpr int fontSize = 15;
constexpr int margin = 16;
constexpr int titleHeight = 28;

/// The colours a terminal shows for the 16 palette entries, and for its default foreground
/// and background: the VGA text colours the console attributes come from.
constexpr const char* paletteColours[16] = {"#000000", "#AA0000", "#00AA00", "#AA5500", "#0000AA", "#AA00AA",
                                            "#00AAAA", "#AAAAAA", "#555555", "#FF5555", "#55FF55", "#FFFF55",
                                            "#5555FF", "#FF55FF", "#55FFFF", "#FFFFFF"};
constexpr const char* defaultForeground = "#AAAAAA";
constexpr const char* background = "#1C1C1C";
constexpr const char* titleColour = "#808080";

std::string fill(const VirtualTerminal::Colour& colour) {
  if (colour.isDefault || colour.index < 0 || colour.index > 15)
    return defaultForeground;
  return paletteColours[colour.index];
}

void appendEscaped(std::string& svg, char32_t c) {
  switch (c) {
  case U'&': svg += "&amp;"; return;
  case U'<': svg += "&lt;"; return;
  case U'>': svg += "&gt;"; return;
  default: break;
  }
  char bytes[nuv::unicode::longestUtf8Sequence];
  svg.append(bytes, nuv::unicode::encodeUtf8(c, bytes));
}

/// One run of cells in one colour, stretched to exactly its cells so that every font lines
/// the columns up.
void appendRun(std::string& svg, int row, int firstColumn, int cells, const std::u32string& text,
               const std::string& colour) {
  std::ostringstream element;
  element << "  <text x=\"" << margin + firstColumn * cellWidth << "\" y=\"" << titleHeight + (row + 1) * rowHeight
          << "\" fill=\"" << colour << "\" textLength=\"" << cells * cellWidth
          << "\" lengthAdjust=\"spacingAndGlyphs\">";
  svg += element.str();
  for (const char32_t c : text)
    appendEscaped(svg, c);
  svg += "</text>\n";
}

/// One cell of the screen: its character (empty for the second half of a wide one) and colour.
struct Cell {
  std::u32string text;
  std::string colour;
};

/// Draws a row as runs of cells of one colour, blanks at either end of a run left out.
void appendRow(std::string& svg, int row, const std::vector<Cell>& cells) {
  std::size_t first = 0;
  while (first < cells.size()) {
    std::size_t end = first + 1;
    while (end < cells.size() && (cells[end].text.empty() || cells[end].colour == cells[first].colour))
      ++end;
    std::size_t from = first;
    std::size_t to = end;
    while (from < to && cells[from].text == U" ")
      ++from;
    while (to > from && cells[to - 1].text == U" ")
      --to;
    if (from < to) {
      std::u32string text;
      for (std::size_t i = from; i < to; ++i)
        text += cells[i].text;
      appendRun(svg, row, static_cast<int>(from), static_cast<int>(to - from), text, cells[from].colour);
    }
    first = end;
  }
}

/// The screen's rows down to the cursor's.
std::string picture(const VirtualTerminal& terminal) {
  const int shownRows = terminal.cursorRow() + 1;
  std::ostringstream head;
  const int width = 2 * margin + columns * cellWidth;
  const int height = titleHeight + shownRows * rowHeight + margin;
  head << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
       << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n"
       << "  <rect width=\"" << width << "\" height=\"" << height << "\" rx=\"8\" fill=\"" << background << "\"/>\n"
       << "  <g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"" << fontSize
       << "\" xml:space=\"preserve\">\n"
       << "  <text x=\"" << margin << "\" y=\"" << margin + fontSize / 2 << "\" fill=\"" << titleColour
       << "\">nuv_host --demo</text>\n";
  std::string svg = head.str();
  for (int row = 0; row < shownRows; ++row) {
    std::vector<Cell> cells;
    for (int column = 0; column < columns; ++column)
      cells.push_back({terminal.text(row, column, 1), fill(terminal.foreground(row, column))});
    appendRow(svg, row, cells);
  }
  return svg + "  </g>\n</svg>\n";
}

std::optional<std::string> demoPicture(const std::string& host) {
  // Colours as the terminal gives them by default, whatever this environment asks.
  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(
      host, {"--demo"}, columns, rows, {"NO_COLOR", "FORCE_COLOR", "CLICOLOR_FORCE"});
  if (run.exitCode != 0 || run.output.empty()) {
    std::fprintf(stderr, "nuv_demo_picture: %s --demo ended with status %d\n", host.c_str(), run.exitCode);
    return std::nullopt;
  }
  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);
  return picture(terminal);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "--write" && mode != "--check") {
    std::fprintf(stderr, "usage: nuv_demo_picture --write|--check PICTURE HOST\n");
    return 2;
  }
  const std::string path = argv[2];
  const std::optional<std::string> drawn = demoPicture(argv[3]);
  if (!drawn)
    return 1;
  if (mode == "--write") {
    std::ofstream out(path, std::ios::binary);
    out << *drawn;
    out.close();
    if (!out) {
      std::fprintf(stderr, "nuv_demo_picture: cannot write %s\n", path.c_str());
      return 1;
    }
    return 0;
  }
  if (readFile(path) != *drawn) {
    std::fprintf(stderr,
                 "nuv_demo_picture: %s no longer shows what the build writes; draw it again with\n"
                 "  cmake --build --preset native-release --target demo-picture\n"
                 "and commit it.\n",
                 path.c_str());
    return 1;
  }
  return 0;
}
