// The fast path for printable ASCII: found and copied sixteen units at a time. It must do
// exactly what the unit-by-unit path does.
#include "unicode/PrintableAscii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv::unicode::copyPrintableAscii;

/// Units that end a run of printable ASCII, on each side of the range and beyond it.
std::wstring stoppers() {
  std::wstring units = {L'\x1f', L'\x7f', L'\x80', L'\n', L'\0', static_cast<wchar_t>(0xD800), L'\u00e9',
                        static_cast<wchar_t>(0xFFFF)};
  if (sizeof(wchar_t) == 4) {
    units += static_cast<wchar_t>(0x10020);
    units += static_cast<wchar_t>(-1);
    units += static_cast<wchar_t>(0x80000020);
  }
  return units;
}

TEST(PrintableAscii, RunEndsAtTheFirstOtherUnitWhereverItStands) {
  const std::wstring printable = L" ~!Az09";
  for (const wchar_t stopper : stoppers()) {
    for (std::size_t length = 0; length <= 40; ++length) {
      for (std::size_t stop = 0; stop <= length; ++stop) {
        std::wstring text(length, L' ');
        for (std::size_t i = 0; i < length; ++i)
          text[i] = printable[i % printable.size()];
        if (stop < length)
          text[stop] = stopper;
        std::string out(length, '?');
        const std::size_t copied = copyPrintableAscii(text.data(), text.size(), out.data());
        ASSERT_EQ(copied, stop) << "unit " << static_cast<unsigned long>(stopper) << ", length " << length;
        for (std::size_t i = 0; i < copied; ++i)
          ASSERT_EQ(out[i], static_cast<char>(text[i])) << "at " << i;
      }
    }
  }
}

} // namespace
