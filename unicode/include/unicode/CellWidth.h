#ifndef NUV_UNICODE_CELLWIDTH_H
#define NUV_UNICODE_CELLWIDTH_H

namespace nuv::unicode {

/// The cells a code point takes on a terminal: 0 for combining marks and other zero-width
/// characters, 2 for East Asian wide and fullwidth ones, 1 for the rest (the rules are the
/// table generator's, tools/GenerateCellWidthTable.cpp).
int cellWidth(char32_t c);

} // namespace nuv::unicode

#endif
