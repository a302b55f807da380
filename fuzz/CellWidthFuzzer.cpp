// Fuzzes the core's cell widths against the C library's wcwidth in C.UTF-8.
//
// The input is a run of code points, three bytes each (little-endian, modulo 0x110000, so that
// random input covers the whole range evenly), taken as a message's text: each code point as
// the core shows it is measured. Checked for each:
//   - cellWidth gives 0, 1 or 2;
//   - it is wcwidth's value, unless the comparison's rules say why not (WcwidthComparison.h).
#include "unicode/CellWidth.h"
#include "unicode/ShownText.h"
#include "WcwidthComparison.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <wchar.h>

namespace {

void check(bool condition, const char* what, char32_t c) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s for U+%04lX\n", what, static_cast<unsigned long>(c));
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || wcwidth(0x4E00) != 2) {
    std::fprintf(stderr, "the C library does not measure Unicode in C.UTF-8\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i + 3 <= size; i += 3)
    text += static_cast<wchar_t>((data[i] | data[i + 1] << 8 | data[i + 2] << 16) % 0x110000);
  nuv::unicode::forEachShownCodePoint(text, [](char32_t c) {
    const int cells = nuv::unicode::cellWidth(c);
    check(cells >= 0 && cells <= 2, "a width other than 0, 1 or 2", c);
    const int library = wcwidth(static_cast<wchar_t>(c));
    check(wcwidth_comparison::reasonToDiffer(c, library) != nullptr || cells == library,
          "cellWidth differs from wcwidth", c);
  });
  return 0;
}
