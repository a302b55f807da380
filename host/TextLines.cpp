#include "TextLines.h"

#include "unicode/Utf8.h"
#include "unicode/WideEncoding.h"

#include <string_view>

namespace nuv_host {

namespace {

constexpr char32_t symbolForNul = 0x2400;

/// One line of text being read, passed on a part at a time.
class TextLine {
public:
  TextLine(std::size_t partLimit, const std::function<bool(const WideText&)>& lineHandler)
      : longestPart(partLimit), onLine(lineHandler) {}

  /// Does nothing once onLine has asked to stop.
  void take(std::string_view piece) {
    if (stopped || piece.empty())
      return;
    endsWithCarriageReturn = piece.back() == '\r';
    while (!piece.empty() && !stopped) {
      // A full part goes on only when more follows, so a line never ends with an empty part.
      if (partBytes >= longestPart && decoder.betweenCharacters())
        passPartOn();
      // Past the limit only to finish a character.
      const std::size_t room = partBytes < longestPart ? longestPart - partBytes : 1;
      const std::string_view now = piece.substr(0, room);
      decoder.decode(now, [this](char32_t c) { nuv::unicode::appendWide(text, c == U'\0' ? symbolForNul : c); });
      partBytes += now.size();
      piece.remove_prefix(now.size());
    }
  }

  /// Passes on the rest of the line; false when onLine asks to stop.
  bool end() {
    if (stopped)
      return false;
    decoder.finish([this](char32_t c) { nuv::unicode::appendWide(text, c); });
    if (endsWithCarriageReturn)
      text.pop_back();
    passPartOn();
    return !stopped;
  }

private:
  void passPartOn() {
    stopped = !onLine(text);
    text = WideText();
    partBytes = 0;
  }

  std::size_t longestPart;
  const std::function<bool(const WideText&)>& onLine;
  WideText text;
  nuv::unicode::Utf8Decoder decoder;
  std::size_t partBytes = 0;
  bool endsWithCarriageReturn = false;
  bool stopped = false;
};

} // namespace

int readTextLines(LineReader& lines, const std::function<bool(const WideText&)>& onLine, std::size_t longestPart) {
  for (;;) {
    TextLine line(longestPart, onLine);
    if (!lines.next([&line](std::string_view piece) { line.take(piece); }))
      return lines.readError();
    if (!line.end())
      return 0;
  }
}

} // namespace nuv_host
