#ifndef NUV_TESTS_WCWIDTHCOMPARISON_H
#define NUV_TESTS_WCWIDTHCOMPARISON_H

// What the cell widths (unicode/CellWidth.h) are held to: the C library's wcwidth in
// C.UTF-8, on every code point the core measures and the C library knows. Shared by the unit
// test, which compares every code point, and the fuzz target.
//
// There is no deliberate difference on the code points compared: where the Unicode data leaves
// a choice (soft hyphen, prepended concatenation marks, conjoining Hangul jamo, U+3248-324F,
// U+4DC0-4DFF, regional indicators), the table's generator takes the C library's.

namespace wcwidth_comparison {

struct NotCompared {
  char32_t first;
  char32_t last;
  const char* reason;
};

inline constexpr NotCompared notCompared[] = {
    {0x0000, 0x001F, "a C0 control: the core shows it as its control picture and measures that"},
    {0x007F, 0x009F, "DEL or a C1 control: the core shows it as a picture or as M-^X and measures those"},
    {0x2028, 0x2029, "a line or paragraph separator: not printable to the C library (-1); the core shows it "
                     "as text, and counts one cell as for any other character"},
    {0xD800, 0xDFFF, "a surrogate: no code point; a lone one is shown as U+FFFD"},
};

/// Why cellWidth(c) may differ from the C library's `libraryWidth` (wcwidth(c)); nullptr when
/// it must not.
inline const char* reasonToDiffer(char32_t c, int libraryWidth) {
  for (const NotCompared& range : notCompared) {
    if (c >= range.first && c <= range.last)
      return range.reason;
  }
  if (libraryWidth < 0)
    return "unknown to the C library: unassigned in its Unicode version, which may be older than the "
           "table's (glibc 2.36 has Unicode 14.0), so nothing to compare with";
  return nullptr;
}

} // namespace wcwidth_comparison

#endif
