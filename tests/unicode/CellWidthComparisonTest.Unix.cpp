// The cell widths against the C library's wcwidth in C.UTF-8, on every code point.
#include "unicode/CellWidth.h"
#include "WcwidthComparison.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <locale.h>
#include <string>
#include <wchar.h>

namespace {

using nuv::unicode::cellWidth;

/// C.UTF-8 for this thread while it lives; the process's locale stays as it is.
class Utf8Locale {
public:
  // Only LC_CTYPE is taken from C.UTF-8, as wcwidth depends on no other category. A failed
  // newlocale leaves the thread's locale untouched, and isSet() tells the test.
  Utf8Locale() : locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
    if (locale != nullptr)
      previous = uselocale(locale);
  }
  ~Utf8Locale() {
    if (locale != nullptr) {
      // The former locale must be back in use first: freeing the one a thread still uses is
      // undefined.
      uselocale(previous);
      freelocale(locale);
    }
  }
  // A copy would free the same locale a second time.
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

  bool isSet() const { return locale != nullptr; }

private:
  locale_t locale;
  locale_t previous = nullptr;
};

std::string hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(c));
  return text;
}

/// Runs of neighbouring code points with the same pair of widths, as "U+A..U+B: 1 (C library 2)".
class DifferenceList {
public:
  // Code points must come in ascending order for runs to grow: U+0300 and then U+0301, both 1
  // against 0, end up as "U+0300..U+0301: 1 (C library 0)". A gap or another pair of widths starts
  // a new run.
  void add(char32_t c, int ours, int library) {
    if (open && c == last + 1 && ours == lastOurs && library == lastLibrary) {
      last = c;
      return;
    }
    close();
    first = last = c;
    lastOurs = ours;
    lastLibrary = library;
    open = true;
  }

  // The last run is still open when the loop ends, and would be missing from the text without this
  // close.
  std::string text() {
    close();
    return runs;
  }

private:
  void close() {
    if (!open)
      return;
    runs += hex(first) + (first == last ? "" : ".." + hex(last)) + ": " + std::to_string(lastOurs) + " (C library " +
            std::to_string(lastLibrary) + ")\n";
    open = false;
  }

  std::string runs;
  bool open = false;
  char32_t first = 0;
  char32_t last = 0;
  int lastOurs = 0;
  int lastLibrary = 0;
};

TEST(CellWidth, AgreesWithTheCLibraryOnEveryCodePointBothKnow) {
  const Utf8Locale utf8;
  ASSERT_TRUE(utf8.isSet()) << "C.UTF-8 is missing";
  ASSERT_EQ(wcwidth(0x4E00), 2) << "the C library does not measure Unicode in C.UTF-8: the comparison would be empty";

  DifferenceList differences;
  long compared = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    const int library = wcwidth(static_cast<wchar_t>(c));
    // Skipped code points break a run too, as the next one added is no longer last + 1.
    if (wcwidth_comparison::reasonToDiffer(c, library) != nullptr)
      continue;
    ++compared;
    if (cellWidth(c) != library)
      differences.add(c, cellWidth(c), library);
  }
  const std::string unexplained = differences.text();
  EXPECT_TRUE(unexplained.empty()) << "cellWidth (C library wcwidth):\n" << unexplained;
  // Guards against a pass in which nearly everything was skipped.
  EXPECT_GT(compared, 250000) << "every character and private-use code point the C library knows is compared";
}

} // namespace
