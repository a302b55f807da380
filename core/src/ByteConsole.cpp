/*
 * Turns wide text into UTF-8 in the output buffer and moves the cursor along with it, in one pass
 * where room is reserved, else run by run.
 */
#include "ByteConsole.h"

#include "unicode/ShownText.h"

namespace nuv::detail {

void ByteConsole::write(std::wstring_view text) {
  // Comes first because asking the size may make the cursor follow a changed width.
  const long width = rowWidth();
  char* const room = text.size() <= longestTextInOne ? out.reserve(shownBytesPerUnit * text.size()) : nullptr;
  if (room == nullptr)
    writeInRuns(text, width);
  else if (lineBreak == LineBreak::carriageReturnNewline)
    out.commit(putShownUtf8<LineBreak::carriageReturnNewline>(text, room, cursor, width));
  else
    out.commit(putShownUtf8<LineBreak::newline>(text, room, cursor, width));
}

void ByteConsole::writeInRuns(std::wstring_view text, long width) {
  unicode::forEachShownRun(
      text,
      [this, width](const wchar_t* ascii, std::size_t size) {
        const std::size_t taken = out.appendPrintableAscii(ascii, size);
        // Advances by what the buffer took, not by size, so cursor and bytes agree.
        cursor.advanceNarrow(taken, width);
        return taken;
      },
      [this, width](char32_t c) {
        if (c == U'\n' && lineBreak == LineBreak::carriageReturnNewline)
          out.append("\r\n", 2);
        else
          out.appendUtf8(c);
        // Counts c itself, so "\r\n" is one row break.
        cursor.advance(c, width);
      });
}

} // namespace nuv::detail
