// Draws what the host shows on a terminal, as SVG pictures for README.md: its bytes on a
// pseudo-terminal, read by a terminal emulator, each cell drawn in the colour and weight the
// emulator holds for it. Two pictures: the shipped host's --demo, and a script's steps run by the
// tests' build of the host, whose steps take the time the script gives them, so that the
// picture shows the same time on every machine.
//   nuv_demo_picture --write demo|steps PICTURE HOST   writes the picture
//   nuv_demo_picture --check demo|steps PICTURE HOST   fails when PICTURE is not what
//                                                      --write would write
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
               const std::string& colour, bool bold) {
  std::ostringstream element;
  element << "  <text x=\"" << margin + firstColumn * cellWidth << "\" y=\"" << titleHeight + (row + 1) * rowHeight
          << "\" fill=\"" << colour << (bold ? "\" font-weight=\"bold" : "") << "\" textLength=\"" << cells * cellWidth
          << "\" lengthAdjust=\"spacingAndGlyphs\">";
  svg += element.str();
  for (const char32_t c : text)
    appendEscaped(svg, c);
  svg += "</text>\n";
}

/// One cell of the screen: its character (empty for the second half of a wide one), colour
/// and weight.
struct Cell {
  std::u32string text;
  std::string colour;
  bool bold;
};

/// Draws a row as runs of cells of one colour and weight, blanks at either end of a run left out.
void appendRow(std::string& svg, int row, const std::vector<Cell>& cells) {
  std::size_t first = 0;
  while (first < cells.size()) {
    std::size_t end = first + 1;
    while (end < cells.size() && (cells[end].text.empty() ||
                                  (cells[end].colour == cells[first].colour && cells[end].bold == cells[first].bold)))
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
      appendRun(svg, row, static_cast<int>(from), static_cast<int>(to - from), text, cells[from].colour,
                cells[from].bold);
    }
    first = end;
  }
}

/// The screen's rows down to the cursor's, under the title.
std::string picture(const VirtualTerminal& terminal, const std::string& title) {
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
       << "\">" << title << "</text>\n";
  std::string svg = head.str();
  for (int row = 0; row < shownRows; ++row) {
    std::vector<Cell> cells;
    for (int column = 0; column < columns; ++column) {
      const VirtualTerminal::Colour foreground = terminal.foreground(row, column);
      cells.push_back({terminal.text(row, column, 1), fill(foreground), foreground.bold});
    }
    appendRow(svg, row, cells);
  }
  return svg + "  </g>\n</svg>\n";
}

/// Colours as the terminal gives them by default, whatever this environment asks.
const std::vector<std::string> defaultColours{"NO_COLOR", "FORCE_COLOR", "CLICOLOR_FORCE"};

std::optional<std::string> drawn(const testing_support::TerminalRun& run, const std::string& title) {
  if (run.output.empty()) {
    std::fprintf(stderr, "nuv_demo_picture: %s wrote nothing\n", title.c_str());
    return std::nullopt;
  }
  VirtualTerminal terminal(columns, rows);
  terminal.feed(run.output);
  return picture(terminal, title);
}

std::optional<std::string> demoPicture(const std::string& host) {
  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(host, {"--demo"}, columns, rows, defaultColours);
  if (run.exitCode != 0) {
    std::fprintf(stderr, "nuv_demo_picture: %s --demo ended with status %d\n", host.c_str(), run.exitCode);
    return std::nullopt;
  }
  return drawn(run, "nuv_host --demo");
}

/// A script of a few steps with lines between them: one showing the time it took, one
/// failing, its output shown, colours and all.
constexpr char stepsScript[] = R"script(nuv_host() { "$HOST" "$@"; }
echo "Building nuv in build/native"
nuv_host run "Configuring" -- true
NUV_TEST_STEP_TIME=83400 nuv_host run "Building" -- true
nuv_host run --level warning "Checking the disk" -- true
echo "Testing"
NUV_TEST_STEP_TIME=4700 nuv_host run "Running the tests" -- sh -c '
  echo "test_lines ... ok"
  printf "\033[31mtest_spool ... FAILED\033[0m\n"
  echo "1 of 2 tests failed"
  exit 1'
echo "The tests failed: see above"
)script";

std::optional<std::string> stepsPicture(const std::string& host) {
  std::vector<std::string> environment = defaultColours;
  environment.push_back("HOST=" + host);
  environment.push_back("NUV_TEST_STEP_TIME=0");
  // As on a user's terminal, where a line end that a program writes goes out as "\r\n".
  testing_support::TerminalSession session("/bin/sh", {"-c", stepsScript}, columns, rows, environment,
                                           testing_support::TerminalMode::Interactive);
  return drawn(session.finish(), "./build.sh");
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 5 ? argv[1] : "";
  const std::string what = argc == 5 ? argv[2] : "";
  if ((mode != "--write" && mode != "--check") || (what != "demo" && what != "steps")) {
    std::fprintf(stderr, "usage: nuv_demo_picture --write|--check demo|steps PICTURE HOST\n");
    return 2;
  }
  const std::string path = argv[3];
  const std::optional<std::string> shown = what == "demo" ? demoPicture(argv[4]) : stepsPicture(argv[4]);
  if (!shown)
    return 1;
  if (mode == "--write") {
    std::ofstream out(path, std::ios::binary);
    out << *shown;
    out.close();
    if (!out) {
      std::fprintf(stderr, "nuv_demo_picture: cannot write %s\n", path.c_str());
      return 1;
    }
    return 0;
  }
  if (readFile(path) != *shown) {
    std::fprintf(stderr,
                 "nuv_demo_picture: %s no longer shows what the build writes; draw it again with\n"
                 "  cmake --build --preset native-release --target demo-picture\n"
                 "and commit it.\n",
                 path.c_str());
    return 1;
  }
  return 0;
}
