#ifndef NUV_HOST_UTF8_H
#define NUV_HOST_UTF8_H

#include <string>
#include <string_view>

namespace nuv_host {

// UTF-8 as the host reads it. Invalid input is never an error: each maximal run of bytes
// that cannot start or continue a sequence becomes one U+FFFD, as Unicode recommends.
// Overlong forms, surrogate code points and values past U+10FFFF are invalid.

inline constexpr char32_t replacementCharacter = 0xFFFD;

/// What a lead byte allows: the sequence's length, and the range of its second byte, which
/// is where overlong forms, surrogates and values past U+10FFFF show.
struct SequenceForm {
  int length; ///< 0 for a byte that starts no sequence.
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
};

SequenceForm sequenceFormOf(unsigned char lead);

/// Decodes UTF-8 that comes a piece at a time: a sequence split between two pieces decodes
/// as if it had come in one.
class Utf8Decoder {
public:
  /// Decodes the bytes, handing each code point to `take` as soon as it is complete.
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
    const SequenceForm form = sequenceFormOf(byte);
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

/// Appends a code point in the platform's wide form: UTF-32 on Linux, UTF-16 on Windows.
template <typename WideString> void appendCodePoint(WideString& text, char32_t c) {
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0x10000) {
      c -= 0x10000;
      text.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
      text.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
      return;
    }
  }
  text.push_back(static_cast<wchar_t>(c));
}

/// Decodes UTF-8 into the platform's wide text.
std::wstring wideFromUtf8(std::string_view bytes);

} // namespace nuv_host

#endif
