/*
 * Decodes a byte stream's line pieces to wide text, handing each on before the next read ends its
 * bytes' validity.
 */
#include "TextLines.h"

#include "unicode/Utf8.h"

#include <algorithm>
#include <utility>

namespace nuv_host {

namespace {

constexpr wchar_t symbolForNul = 0x2400;

std::wstring decoded(std::string_view bytes, const OtherEncoding& otherEncoding) {
  // Chosen piece by piece, so one long line may mix decodings; with no other encoding, invalid
  // bytes go to the UTF-8 decoder too.
  if (otherEncoding && !nuv::unicode::isValidUtf8(bytes))
    return otherEncoding(bytes);
  return nuv::unicode::wideFromUtf8(bytes);
}

} // namespace

long readTextLines(LineReader& lines, const OtherEncoding& otherEncoding,
                   const std::function<bool(std::wstring text, bool endsLine)>& onPiece) {
  while (const std::optional<LinePiece> piece = lines.next()) {
    std::wstring text = decoded(piece->bytes, otherEncoding);
    std::replace(text.begin(), text.end(), L'\0', symbolForNul);
    // A stop asked for by the taker returns 0, as the input's plain end does.
    if (!onPiece(std::move(text), piece->endsLine))
      return 0;
  }
  return lines.readError();
}

} // namespace nuv_host
