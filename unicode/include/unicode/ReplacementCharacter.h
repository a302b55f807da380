#ifndef NUV_UNICODE_REPLACEMENTCHARACTER_H
#define NUV_UNICODE_REPLACEMENTCHARACTER_H

namespace nuv::unicode {

/// What stands in for text that is not valid Unicode: U+FFFD REPLACEMENT CHARACTER.
inline constexpr char32_t replacementCharacter = 0xFFFD;

} // namespace nuv::unicode

#endif
