#ifndef NUV_UNICODE_CELLWIDTH_H
#define NUV_UNICODE_CELLWIDTH_H

namespace nuv::unicode {

/// The cells a code point takes on a terminal: 0 for combining marks and other zero-width
/// characters, 2 for East Asian wide and fullwidth ones, 1 for the rest. The rules are in
/// unicode/tools/GenerateCellWidthTable.cpp, which makes the table from the Unicode data.
int cellWidth(char32_t c);

} // namespace nuv::unicode

#endif
