// The terminal backend's count of the cursor against a real terminal emulator, on a real
// pseudo-terminal whose size changes between calls.
#include "TerminalConsole.Unix.h"
#include "VirtualTerminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using nuv::detail::OutputFile;
using nuv::detail::TerminalConsole;

// Joins a console on the slave side of a pseudo-terminal to an emulator fed from the master side.
// Each test writes and resizes, then compares the cursor the console has counted with the one the
// emulator ended up with.
class TerminalResize : public ::testing::Test {
protected:
  void SetUp() override {
    termios raw{};
    // Raw mode stops the terminal driver from turning a line feed into a return and a line feed,
    // so the emulator gets exactly the console's bytes.
    cfmakeraw(&raw);
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    ASSERT_EQ(openpty(&master, &slave, nullptr, &raw, &size), 0);
    // Lets the read loop in write() end when nothing is left, where a blocking read would wait for
    // ever.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    console = std::make_unique<TerminalConsole>(OutputFile(slave), true);
  }
  void TearDown() override {
    // The console goes first, while the descriptor it writes to is still open.
    console.reset();
    close(slave);
    close(master);
  }

  void resize(unsigned short newColumns) {
    columns = newColumns;
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    // The console learns the new size from the pseudo-terminal; the emulator knows nothing of that
    // and is resized separately.
    ioctl(master, TIOCSWINSZ, &size);
    terminal.resize(columns, rows);
  }

  /// Writes the text and shows the terminal what arrived.
  void write(const std::wstring& text) {
    console->write(text);
    // Nothing reads the master while this runs, so a text must fit the pseudo-terminal's buffer.
    ASSERT_TRUE(console->flush());
    char chunk[4096];
    for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;)
      terminal.feed(std::string(chunk, static_cast<std::size_t>(n)));
  }

  /// The core's column is the terminal's; its row counts from where it started, row 0 here.
  void expectCursorAsTheTerminalHasIt(const char* step) {
    nuv::ConsoleScreenBufferInfo info;
    ASSERT_TRUE(console->getScreenBufferInfo(info));
    EXPECT_EQ(info.size.x, columns) << step;
    EXPECT_EQ(info.cursorPosition.x, terminal.cursorColumn()) << step;
    EXPECT_EQ(info.cursorPosition.y, terminal.cursorRow()) << step;
  }

  unsigned short columns = 80;
  const unsigned short rows = 40;
  int master = -1;
  int slave = -1;
  std::unique_ptr<TerminalConsole> console;
  // The size must match `columns` and `rows`, or the two cursors wrap at different places from the
  // start.
  VirtualTerminal terminal{80, 40};
};

TEST_F(TerminalResize, CursorFollowsANarrowerAndAWiderTerminal) {
  write(L"\n" + std::wstring(70, L'a'));
  expectCursorAsTheTerminalHasIt("written");
  resize(40);
  expectCursorAsTheTerminalHasIt("narrowed past the cursor");
  write(L"bc");
  expectCursorAsTheTerminalHasIt("written on after narrowing");
  resize(120);
  write(std::wstring(130, L'd'));
  expectCursorAsTheTerminalHasIt("wrapped on a wider terminal");
}

TEST_F(TerminalResize, FullRowThenAWiderTerminal) {
  resize(10);
  // Exactly fills the row, which leaves a wrap due when the width changes.
  write(std::wstring(10, L'a'));
  expectCursorAsTheTerminalHasIt("row filled");
  resize(20);
  write(L"b");
  expectCursorAsTheTerminalHasIt("written after widening");
  write(L"\n");
  expectCursorAsTheTerminalHasIt("row broken");
}

TEST_F(TerminalResize, FullRowThenANarrowerTerminal) {
  resize(20);
  write(std::wstring(20, L'a'));
  // The cursor is now beyond the last column and a wrap was due as well; the emulator settles
  // where "b" lands.
  resize(10);
  write(L"b");
  expectCursorAsTheTerminalHasIt("written after narrowing");
}

TEST_F(TerminalResize, TagPlacedAfterTheTerminalNarrowed) {
  write(L"\n" + std::wstring(30, L'm'));
  resize(60);
  nuv::ConsoleScreenBufferInfo info;
  ASSERT_TRUE(console->getScreenBufferInfo(info));
  ASSERT_TRUE(console->setCursorPosition({56, info.cursorPosition.y}));
  write(L"[  OK  ]");
  // Columns 56 to 59 hold the first four characters of the tag; the other four wrap to the next
  // row.
  EXPECT_EQ(terminal.text(1, 56, 4), U"[  O");
  expectCursorAsTheTerminalHasIt("tag written");
}

} // namespace
