#ifndef NUV_TESTS_FAKECORE_H
#define NUV_TESTS_FAKECORE_H

// A stand-in for nuv_core, loaded under its name so that a module under test binds to it as
// it would to the real one. It records every call the module makes, in order, and keeps a
// model of a Win32 console screen buffer that the console calls act on.

#include "nuv/ConsoleScreenBufferInfo.h"
#include "nuv/LogListener.h"

#include <functional>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(FAKE_CORE_BUILD)
#define FAKE_CORE_API __declspec(dllexport)
#else
#define FAKE_CORE_API __declspec(dllimport)
#endif
#else
#define FAKE_CORE_API __attribute__((visibility("default")))
#endif

namespace fake {

/// One cell of the screen buffer.
struct Cell {
  wchar_t character = L' ';
  unsigned long attribute = 7;
};

/// A console screen buffer as Win32 keeps one: rows of a fixed width, unbounded downwards.
/// Text is written at the cursor in the current attribute; the cursor wraps to the next row
/// as soon as the last cell of a row is written, and "\n" moves it to column 0 of the next row.
class FAKE_CORE_API Screen {
public:
  explicit Screen(long width = 80) : columns(width) {}

  long width() const { return columns; }
  nuv::TPoint<long> cursor() const { return position; }
  unsigned long attribute() const { return currentAttribute; }

  void write(const std::wstring& text);
  void setAttribute(unsigned long attribute) { currentAttribute = attribute; }
  /// False, and the cursor stays, for a cell outside the buffer's width.
  bool moveCursor(const nuv::TPoint<long>& cell);

  Cell cell(long column, long row) const;
  /// The row's text from `column`, `length` cells long.
  std::wstring text(long row, long column, long length) const;
  /// The row's text without its trailing blanks.
  std::wstring rowText(long row) const;

private:
  long columns;
  nuv::TPoint<long> position{0, 0};
  unsigned long currentAttribute = 7;
  std::vector<std::vector<Cell>> rows;
};

/// Every call the module makes on the core, and Beep, in the form
/// `output("%s", "text")`, `setTextAttribute(14)`, `getScreenBufferInfo() -> (12, 3)`,
/// `setCursorPosition(56, 3)`, `Beep(440, 200)`, `addListener(L1)`, `removeListener(L1)`,
/// where L1 is the first listener pointer seen. Text outside printable ASCII is written as
/// \n, \t or \x{...}.
FAKE_CORE_API const std::vector<std::string>& calls();
/// The pointers handed to addListener and removeListener, in order.
FAKE_CORE_API const std::vector<nuv::LogListener*>& addedListeners();
FAKE_CORE_API const std::vector<nuv::LogListener*>& removedListeners();

FAKE_CORE_API Screen& screen();

/// Forgets the calls and listeners and starts a fresh screen of the given width, with every
/// console operation succeeding again.
FAKE_CORE_API void reset(long width = 80);
/// Forgets the calls only.
FAKE_CORE_API void clearCalls();

/// The results the next reads of the console state give, one per read, then true again. A
/// failed read writes nonsense into the record, as nothing promises otherwise.
FAKE_CORE_API void scriptScreenBufferInfoResults(const std::vector<bool>& results);
FAKE_CORE_API void setCursorMovesFail(bool fail);
/// Called from inside addListener with the listener being added.
FAKE_CORE_API void whileAddingListener(std::function<void(nuv::LogListener&)> action);

/// Records a call of the kernel's Beep; the stand-ins for Beep call this.
FAKE_CORE_API void recordBeep(unsigned long frequency, unsigned long duration);

/// From now on each call is also written to standard output as a line the moment it is made,
/// so that a test can watch a child process to its very end. Within removeListener the fake
/// then calls the listener's onDebug, which only works while the module is still there.
FAKE_CORE_API void echoCallsToStandardOutput();

/// Writes straight to standard output, past any buffering a C runtime that is shutting down
/// might have left.
FAKE_CORE_API void writeToStandardOutput(const std::string& text);

} // namespace fake

#endif
