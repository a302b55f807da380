/*
 * Copies text with whatever could disturb a terminal or a log row written as "\x" and two hex
 * digits. Each round of the loop takes either one whole UTF-8 sequence, when those are kept, or a
 * single byte.
 */
#include "EscapedText.h"

#include "Utf8.h"

namespace nuv_host {

namespace {

void appendEscaped(std::string& text, unsigned char byte) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  text += "\\x";
  text += hexDigits[byte >> 4];
  text += hexDigits[byte & 0xF];
}

/// The length of the valid UTF-8 sequence that starts `bytes` with a non-ASCII lead, or 0.
std::size_t validSequenceLength(std::string_view bytes) {
  const SequenceForm form = sequenceFormOf(static_cast<unsigned char>(bytes.front()));
  // Also turns down a sequence cut off by the end of the text.
  if (form.length == 0 || bytes.size() < static_cast<std::size_t>(form.length))
    return 0;
  unsigned char low = form.secondLow;
  unsigned char high = form.secondHigh;
  for (int i = 1; i < form.length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < low || byte > high)
      return 0;
    // Only the second byte's range depends on the lead: after 0xE0 it starts at 0xA0, which shuts
    // out overlong forms.
    low = 0x80;
    high = 0xBF;
  }
  return static_cast<std::size_t>(form.length);
}

/// U+0080 to U+009F, the C1 controls, are 0xC2 followed by 0x80 to 0x9F.
bool isC1Control(std::string_view sequence) {
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) < 0xA0;
}

} // namespace

std::string escapedText(std::string_view text, KeptText kept) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t taken = 1;
    // Tab, line feed and DEL fall outside, so a line feed becomes "\x0a".
    if (byte >= 0x20 && byte < 0x7F) {
      escaped += static_cast<char>(byte);
    } else if (const std::size_t length = byte >= 0x80 && kept == KeptText::Utf8 ? validSequenceLength(text) : 0;
               length > 0 && !isC1Control(text.substr(0, length))) {
      escaped.append(text.substr(0, length));
      taken = length;
    } else {
      // Takes one byte only, so a good character after a broken lead is kept.
      appendEscaped(escaped, byte);
    }
    text.remove_prefix(taken);
  }
  return escaped;
}

} // namespace nuv_host
