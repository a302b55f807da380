#include "Utf8.h"

namespace nuv_host {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

/// What a lead byte allows: the sequence's length, and the range of its second byte, which
/// is where overlong forms, surrogates and values past U+10FFFF show.
struct SequenceForm {
  int length; ///< 0 for a byte that starts no sequence.
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
};

SequenceForm formOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2};
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4};
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  return {0};
}

void appendCodePoint(std::wstring& text, char32_t c) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      c -= 0x10000;
      text += static_cast<wchar_t>(0xD800 + (c >> 10));
      text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
      return;
    }
  }
  text += static_cast<wchar_t>(c);
}

/// Decodes the sequence at `next`, moving past it, or past its maximal invalid subpart.
char32_t decodeNext(std::string_view::const_iterator& next, std::string_view::const_iterator end) {
  const auto lead = static_cast<unsigned char>(*next++);
  if (lead < 0x80)
    return lead;
  const SequenceForm form = formOf(lead);
  if (form.length == 0)
    return replacementCharacter;
  const unsigned char leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t c = lead & leadBits[form.length];
  unsigned char low = form.secondLow;
  unsigned char high = form.secondHigh;
  for (int i = 1; i < form.length; ++i) {
    if (next == end)
      return replacementCharacter;
    const auto byte = static_cast<unsigned char>(*next);
    if (byte < low || byte > high)
      return replacementCharacter; // The byte is left to start what comes next.
    c = (c << 6) | (byte & 0x3F);
    ++next;
    low = 0x80;
    high = 0xBF;
  }
  return c;
}

} // namespace

std::wstring wideFromUtf8(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (auto next = bytes.begin(); next != bytes.end();)
    appendCodePoint(text, decodeNext(next, bytes.end()));
  return text;
}

} // namespace nuv_host
