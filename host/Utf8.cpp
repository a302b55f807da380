/*
 * Classifies UTF-8 lead bytes for the decoder and turns whole byte strings into wide text.
 */
#include "Utf8.h"

namespace nuv_host {

SequenceForm sequenceFormOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {2};
  // E0 9F BF would decode to U+07FF, which two bytes can hold, so the second byte starts at 0xA0.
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

std::wstring wideFromUtf8(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  const auto append = [&text](char32_t c) { appendCodePoint(text, c); };
  Utf8Decoder decoder;
  decoder.decode(bytes, append);
  decoder.finish(append);
  return text;
}

} // namespace nuv_host
