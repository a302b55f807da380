#ifndef NUV_CORE_STREAMCONSOLE_H
#define NUV_CORE_STREAMCONSOLE_H

#include "ByteConsole.h"
#include "OutputFile.h"
#include "RowAtStart.h"

namespace nuv::detail {

/// Standard output redirected to a file or a pipe, or on a terminal that takes no escape
/// sequences: plain UTF-8 text, no cursor sequences. The core counts the column it has
/// written, so that a move to the right within the row can be made with spaces and a log
/// file still lines its tags up.
class StreamConsole final : public ByteConsole {
public:
  /// With colours (asked for by FORCE_COLOR), attributes become SGR sequences, which a pager
  /// such as "less -R" shows; no other sequence is written.
  /// The process's first row break is left out where the row is known to be ended already.
  explicit StreamConsole(OutputFile file, bool withColours = false, RowAtStart rowAtStart = RowAtStart::MayBeOpen)
      : ByteConsole(file, withColours, LineBreak::newline, false, false), rowEndedAtStart(rowAtStart == RowAtStart::Ended) {}

  void write(std::wstring_view text) override;
  void writeFirstRowBreak() override;
  bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) override;
  /// Only within the row and to the right: the cells passed over become spaces.
  bool setCursorPosition(const TPoint<long>& position) override;

private:
  /// Texts up to this long are shown at once in the buffer's room, which then holds them
  /// beside what the event wrote before them; longer ones a run at a time.
  static constexpr std::size_t longestTextInOne = OutputBuffer::capacity / (2 * shownBytesPerUnit);

  /// A text too long to be shown at once, a run at a time; out of line, so that the short
  /// texts' writes keep a small frame.
  [[gnu::noinline]] void writeInRuns(std::wstring_view text);

  bool rowEndedAtStart;
};

} // namespace nuv::detail

#endif
