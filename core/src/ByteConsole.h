#ifndef NUV_CORE_BYTECONSOLE_H
#define NUV_CORE_BYTECONSOLE_H

#include "ConsoleAttribute.h"
#include "ConsoleBackend.h"
#include "CursorTracker.h"
#include "EscapeSequences.h"
#include "OutputBuffer.h"
#include "ShownUtf8.h"

namespace nuv::detail {

/// What the backends that write bytes share, a file's or a pipe's (StreamConsole) and a POSIX
/// terminal's (TerminalConsole): the bytes held for the output, the cursor the core counts, the
/// attribute, the output's size, and the one way text is shown and written. Only the first row
/// break and the cursor's moves differ between them. The calls an event makes most are inline
/// here, so that Console makes them directly rather than through the table of functions (hot
/// path: see doc/benchmarks.md).
class ByteConsole : public ConsoleBackend {
public:
  ByteConsole* byteConsole() final { return this; }

  /// Texts up to a quarter of the buffer are shown at once in its room, longer ones a run at a
  /// time.
  void write(std::wstring_view text) final;

  /// The printable ASCII that begins the text, most of any, is copied as it is measured; the
  /// rest, if any, is measured and shown by write.
  [[gnu::noinline]] void writeTerminated(const wchar_t* text) final {
    const long width = rowWidth();
    const std::size_t ascii = out.appendPrintableAsciiOfTerminated(text);
    cursor.advanceNarrow(ascii, width);
    if (text[ascii] != L'\0')
      write(text + ascii);
  }

  [[gnu::always_inline]] void writeLineBreak() final {
    if (lineBreak == LineBreak::carriageReturnNewline)
      out.appendByte('\r');
    out.appendByte('\n');
    cursor.advance(U'\n', 0);
  }

  /// Remembered for getScreenBufferInfo; with colours, a change is written, and after a failed
  /// write (flush) the attribute too.
  [[gnu::always_inline]] bool setTextAttribute(unsigned long newAttribute) final {
    const unsigned long last = attribute;
    const bool shown = attributeShown && newAttribute == last;
    attribute = newAttribute;
    attributeShown = true;
    if (colours && !shown)
      appendColourSequence(out, newAttribute);
    return !endsColouredRun(last, newAttribute) || flush();
  }

  /// The cursor's row counts from the first row written on. Out of line, so that the caller
  /// keeps no frame for asking the size.
  [[gnu::noinline]] bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) final {
    info.size = size();
    info.cursorPosition = {cursor.currentColumn(), cursor.currentRow()};
    info.attribute = attribute;
    return true;
  }

  bool flush() final {
    const bool ok = out.flush();
    if (!ok && failureHidesAttribute)
      attributeShown = false;
    return ok;
  }

  /// Within an event the output's size is asked once, at its first need, and taken as lasting
  /// to its end.
  void beginEvent() final { inEvent = true; }
  /// Ends the event and writes out what is held.
  void endEvent() final {
    flush();
    inEvent = false;
    sizeKnown = false;
  }

protected:
  /// `failureHides`: a failed write may leave the output showing another attribute than the
  /// one set.
  /// `rowsEnd`: rows are as wide as reportedSize tells, else they never end.
  ByteConsole(OutputFile file, bool withColours, LineBreak lineBreakWritten, bool failureHides, bool rowsEnd)
      : out(file), colours(withColours), lineBreak(lineBreakWritten), failureHidesAttribute(failureHides),
        rowsOfAWidth(rowsEnd) {}

  /// Columns and rows, {0, 0} where rows never end; within an event, asked once.
  TPoint<long> size() {
    if (!rowsOfAWidth)
      return {0, 0};
    return sizeKnown ? knownSize : askSize();
  }

  OutputBuffer out;
  CursorTracker cursor;

private:
  /// Texts up to this long are shown at once in the buffer's room, which then holds them
  /// beside what the event wrote before them; longer ones a run at a time.
  static constexpr std::size_t longestTextInOne = OutputBuffer::capacity / (2 * shownBytesPerUnit);

  /// Columns and rows as the output reports them now, for one whose rows end.
  virtual TPoint<long> reportedSize() { return {0, 0}; }

  /// The size reported now, kept to the end of the event under way; the cursor follows a
  /// change of width. Out of line, so that the calls that find it known keep a small frame.
  [[gnu::noinline]] TPoint<long> askSize() {
    const TPoint<long> reported = reportedSize();
    cursor.followWidth(reported.x);
    knownSize = reported;
    sizeKnown = inEvent;
    return reported;
  }

  long rowWidth() { return size().x; }

  /// A text too long to be shown at once, a run at a time; out of line, so that the short
  /// texts' writes keep a small frame.
  [[gnu::noinline]] void writeInRuns(std::wstring_view text, long width);

  const bool colours;
  const LineBreak lineBreak;
  const bool failureHidesAttribute;
  const bool rowsOfAWidth;
  unsigned long attribute = defaultAttribute;
  /// False after a write failed where the output may have lost the attribute: the next one is
  /// written even when it is the one held.
  bool attributeShown = true;
  bool inEvent = false;
  /// The size asked in the event under way.
  bool sizeKnown = false;
  TPoint<long> knownSize{0, 0};
};

} // namespace nuv::detail

#endif
