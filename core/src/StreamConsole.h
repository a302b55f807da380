#ifndef NUV_CORE_STREAMCONSOLE_H
#define NUV_CORE_STREAMCONSOLE_H

#include "ConsoleAttribute.h"
#include "ConsoleBackend.h"
#include "CursorTracker.h"
#include "OutputBuffer.h"
#include "RowAtStart.h"

namespace nuv::detail {

/// Standard output redirected to a file or a pipe, or on a terminal that takes no escape
/// sequences: plain UTF-8 text, no cursor sequences. The core counts the column it has
/// written, so that a move to the right within the row can be made with spaces and a log
/// file still lines its tags up.
class StreamConsole final : public ConsoleBackend {
public:
  /// With colours (asked for by FORCE_COLOR), attributes become SGR sequences, which a pager
  /// such as "less -R" shows; no other sequence is written.
  /// The process's first row break is left out where the row is known to be ended already.
  explicit StreamConsole(OutputFile file, bool withColours = false, RowAtStart rowAtStart = RowAtStart::MayBeOpen)
      : out(file), colours(withColours), rowEndedAtStart(rowAtStart == RowAtStart::Ended) {}

  void write(std::wstring_view text) override;
  void writeLineBreak() override {
    out.appendByte('\n');
    cursor.advance(U'\n', 0);
  }
  void writeFirstRowBreak() override;
  /// Remembered for getScreenBufferInfo; with colours, a change is written.
  bool setTextAttribute(unsigned long attribute) override;
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  /// Only within the row and to the right: the cells passed over become spaces.
  bool setCursorPosition(const TPoint<long>& position) override;
  bool flush() override { return out.flush(); }
  void endEvent() override { out.flush(); }

private:
  /// Texts up to this long are shown at once in the buffer's room; longer ones a run at a time.
  static constexpr std::size_t longestTextInOne = OutputBuffer::capacity / 4;

  /// A text too long to be shown at once, a run at a time; out of line, so that the short
  /// texts' writes keep a small frame.
  [[gnu::noinline]] void writeInRuns(std::wstring_view text);

  OutputBuffer out;
  CursorTracker cursor;
  bool colours;
  bool rowEndedAtStart;
  unsigned long attribute = defaultAttribute;
};

} // namespace nuv::detail

#endif
