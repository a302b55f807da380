#include "EscapedText.h"

#include "unicode/ShownText.h"
#include "unicode/Utf8.h"

namespace nuv_host {

namespace {

void appendEscaped(std::string& text, unsigned char byte) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  text += "\\x";
  text += hexDigits[byte >> 4];
  text += hexDigits[byte & 0xF];
}

/// Whether the valid UTF-8 sequence is a character that is never kept: a C1 control (U+0080
/// to U+009F, 0xC2 followed by 0x80 to 0x9F) or a bidirectional control.
bool isControl(std::string_view sequence) {
  char32_t c = 0;
  nuv::unicode::Utf8Decoder().decode(sequence, [&c](char32_t decoded) { c = decoded; });
  return (c >= 0x80 && c <= 0x9F) || nuv::unicode::isBidiControl(c);
}

} // namespace

std::string escapedText(std::string_view text, KeptText kept) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t taken = 1;
    if (byte >= 0x20 && byte < 0x7F) {
      escaped += static_cast<char>(byte);
    } else if (const std::size_t length =
                   byte >= 0x80 && kept == KeptText::Utf8 ? nuv::unicode::validUtf8SequenceLength(text) : 0;
               length > 0 && !isControl(text.substr(0, length))) {
      escaped.append(text.substr(0, length));
      taken = length;
    } else {
      appendEscaped(escaped, byte);
    }
    text.remove_prefix(taken);
  }
  return escaped;
}

} // namespace nuv_host
