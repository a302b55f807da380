/*
 * Sorts UTF-8 lead bytes, measures sequences and converts whole strings to and from wide text. The
 * length checks here and Utf8Decoder share one lead-byte classification, so they agree on what is
 * valid. The conversions work one code point at a time and replace bad input instead of failing.
 */
#include "unicode/Utf8.h"

#include "unicode/WideEncoding.h"

#include <algorithm>

namespace nuv::unicode {

Utf8SequenceForm utf8SequenceFormOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2};
  // A lower second byte would be overlong: E0 9F BF spells U+07FF, which fits in two bytes.
  if (lead == 0xE0)
    return {3, 0xA0, 0xBF};
  // ED A0 80 would be U+D800, the first surrogate.
  if (lead == 0xED)
    return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF)
    return {3};
  if (lead == 0xF0)
    return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3)
    return {4};
  // F4 90 80 80 would be 0x110000, one past the last code point.
  if (lead == 0xF4)
    return {4, 0x80, 0x8F};
  return {0};
}

std::size_t validUtf8SequenceLength(std::string_view bytes) {
  const Utf8SequenceForm form = utf8SequenceFormOf(static_cast<unsigned char>(bytes.front()));
  if (form.length == 0 || bytes.size() < static_cast<std::size_t>(form.length))
    return 0;
  unsigned char low = form.secondLow;
  unsigned char high = form.secondHigh;
  for (int i = 1; i < form.length; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < low || byte > high)
      return 0;
    // Only the second byte's range depends on the lead.
    low = 0x80;
    high = 0xBF;
  }
  return static_cast<std::size_t>(form.length);
}

bool isValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t length = 1;
    // ASCII is tested first because validUtf8SequenceLength returns 0 for it too.
    if (static_cast<unsigned char>(bytes.front()) >= 0x80 && (length = validUtf8SequenceLength(bytes)) == 0)
      return false;
    bytes.remove_prefix(length);
  }
  return true;
}

std::size_t unfinishedUtf8Length(std::string_view bytes) {
  // An unfinished sequence has its lead among the last three bytes, continuation bytes after it.
  const std::size_t farthest = std::min(bytes.size(), longestUtf8Sequence - 1);
  for (std::size_t length = 1; length <= farthest; ++length) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - length]);
    if (byte >= 0x80 && byte < 0xC0)
      continue;
    const Utf8SequenceForm form = utf8SequenceFormOf(byte);
    // Ending in C3 A9, the lead needs 2 and has 2, so nothing is unfinished; ending in E2 82, it
    // needs 3, so the result is 2.
    if (static_cast<std::size_t>(form.length) <= length)
      return 0;
    if (length > 1) {
      const auto second = static_cast<unsigned char>(bytes[bytes.size() - length + 1]);
      if (second < form.secondLow || second > form.secondHigh)
        return 0;
    }
    return length;
  }
  return 0;
}

std::wstring wideFromUtf8(std::string_view bytes) {
  std::wstring text;
  // Enough throughout, as no byte adds more than one unit overall.
  text.reserve(bytes.size());
  const auto append = [&text](char32_t c) { appendWide(text, c); };
  Utf8Decoder decoder;
  decoder.decode(bytes, append);
  // Without this, a sequence cut off at the end would vanish.
  decoder.finish(append);
  return text;
}

std::string utf8FromWide(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  while (next != end) {
    char encoded[longestUtf8Sequence];
    // The length argument fills the buffer before append copies it.
    bytes.append(encoded, encodeUtf8(decodeWide(next, end), encoded));
  }
  return bytes;
}

} // namespace nuv::unicode
