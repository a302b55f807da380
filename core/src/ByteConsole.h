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
/// terminal's (TerminalConsole): the bytes held for the output, the cursor the core counts and
/// the attribute. Their writes of text, line breaks and attributes are made here, inline, so
/// that Console makes an event's calls on them directly rather than through the backend's
/// table of functions.
class ByteConsole : public ConsoleBackend {
public:
  ByteConsole* byteConsole() final { return this; }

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

  bool flush() final {
    const bool ok = out.flush();
    if (!ok && failureHidesAttribute)
      attributeShown = false;
    return ok;
  }

  void beginEvent() override {
    inEvent = true;
    widthInEvent = unknownWidth;
  }
  /// Ends the event and writes out what is held.
  void endEvent() override {
    flush();
    inEvent = false;
  }

protected:
  /// `failureHides`: a failed write may leave the output showing another attribute than the
  /// one set.
  /// `rowsEnd`: rows are as wide as currentRowWidth tells, else they never end.
  ByteConsole(OutputFile file, bool withColours, LineBreak lineBreakWritten, bool failureHides, bool rowsEnd)
      : out(file), colours(withColours), lineBreak(lineBreakWritten), failureHidesAttribute(failureHides),
        rowsOfAWidth(rowsEnd) {}

  /// The width of a row in cells, asked now, where rows end.
  virtual long currentRowWidth() { return 0; }
  /// The width of a row in cells, 0 for rows without end; within an event, asked once.
  long rowWidth() {
    if (!rowsOfAWidth)
      return 0;
    if (!inEvent)
      return currentRowWidth();
    if (widthInEvent == unknownWidth)
      widthInEvent = currentRowWidth();
    return widthInEvent;
  }

  OutputBuffer out;
  CursorTracker cursor;
  const bool colours;
  const LineBreak lineBreak;
  const bool failureHidesAttribute;
  const bool rowsOfAWidth;
  unsigned long attribute = defaultAttribute;
  /// False after a write failed where the output may have lost the attribute: the next one is
  /// written even when it is the one held.
  bool attributeShown = true;
  bool inEvent = false;

private:
  static constexpr long unknownWidth = -1;
  long widthInEvent = unknownWidth;
};

} // namespace nuv::detail

#endif
