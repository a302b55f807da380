#ifndef NUV_UNICODE_UTF8_H
#define NUV_UNICODE_UTF8_H

// UTF-8, written and read. Invalid input is never an error: each maximal run of bytes that
// cannot start or continue a sequence becomes one U+FFFD, as Unicode recommends. Overlong
// forms, surrogate code points and values past U+10FFFF are invalid.
#include "unicode/ReplacementCharacter.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace nuv::unicode {

/// The most bytes encodeUtf8 writes for one code point.
inline constexpr std::size_t longestUtf8Sequence = 4;

/// Writes the UTF-8 form of the code point `c` to `out`, which has room for
/// longestUtf8Sequence bytes; returns its length.
inline std::size_t encodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

/// What a lead byte allows: the sequence's length, and the range of its second byte, which
/// is where overlong forms, surrogates and values past U+10FFFF show.
struct Utf8SequenceForm {
  int length; ///< 0 for a byte that starts no sequence.
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
};

Utf8SequenceForm utf8SequenceFormOf(unsigned char lead);

/// The length of the valid sequence of two to four bytes that starts `bytes`, which is not
/// empty; 0 when none starts there (an ASCII byte starts none).
std::size_t validUtf8SequenceLength(std::string_view bytes);

/// Whether the bytes are UTF-8 through and through, with no invalid or unfinished sequence.
bool isValidUtf8(std::string_view bytes);

/// The length of the sequence that ends `bytes` unfinished, valid as far as it goes: a lead
/// byte and fewer continuation bytes than it needs, so that more bytes could finish it; 0
/// when the bytes end with a whole character or with bytes no more can make valid. Text cut
/// before such a sequence decodes in two parts as it does whole.
std::size_t unfinishedUtf8Length(std::string_view bytes);

/// Decodes UTF-8 that comes a piece at a time: a sequence split between two pieces decodes
/// as if it had come in one.
class Utf8Decoder {
public:
  /// Decodes the bytes, giving each code point to `take` as soon as it is complete.
  template <typename Take> void decode(std::string_view bytes, Take&& take) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      if (remaining == 0 && byte < 0x80)
        take(static_cast<char32_t>(byte));
      else
        decodeByte(byte, take);
    }
  }

  /// Ends the input: an unfinished sequence becomes U+FFFD.
  template <typename Take> void finish(Take&& take) {
    if (remaining > 0)
      take(replacementCharacter);
    remaining = 0;
  }

  /// True when no sequence is left unfinished.
  bool betweenCharacters() const { return remaining == 0; }

private:
  template <typename Take> void decodeByte(unsigned char byte, Take& take) {
    if (remaining > 0) {
      if (byte >= low && byte <= high) {
        partial = (partial << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
        if (--remaining == 0)
          take(partial);
        return;
      }
      // The unfinished sequence is one replacement; the byte starts what comes next.
      remaining = 0;
      take(replacementCharacter);
      if (byte < 0x80) {
        take(static_cast<char32_t>(byte));
        return;
      }
    }
    const Utf8SequenceForm form = utf8SequenceFormOf(byte);
    if (form.length == 0) {
      take(replacementCharacter);
      return;
    }
    static constexpr unsigned char leadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    partial = byte & leadBits[form.length];
    remaining = form.length - 1;
    low = form.secondLow;
    high = form.secondHigh;
  }

  char32_t partial = 0;
  int remaining = 0; ///< Continuation bytes the sequence still needs.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

/// Decodes UTF-8 into the platform's wide text (WideEncoding.h).
std::wstring wideFromUtf8(std::string_view bytes);

/// Encodes the platform's wide text as UTF-8; lone surrogates become U+FFFD.
std::string utf8FromWide(std::wstring_view text);

} // namespace nuv::unicode

#endif
