#include "TextLines.h"

#include "unicode/Utf8.h"

#include <algorithm>
#include <utility>

namespace nuv_host {

namespace {
constexpr wchar_t symbolForNul = 0x2400;
}

long readTextLines(LineReader& lines, const std::function<bool(std::wstring)>& onLine) {
  while (const std::optional<LinePiece> piece = lines.next()) {
    std::wstring text = nuv::unicode::wideFromUtf8(piece->bytes);
    std::replace(text.begin(), text.end(), L'\0', symbolForNul);
    if (!onLine(std::move(text)))
      return 0;
  }
  return lines.readError();
}

} // namespace nuv_host
