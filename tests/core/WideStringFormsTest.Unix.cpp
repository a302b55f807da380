// glibc's wide printf takes "%s" and "%c" narrow; the core makes them wide in every form of
// the conversion grammar, %[N$][flags][width][.precision][length]conversion, and leaves those
// with a length modifier as glibc reads them.
#include "Formatted.h"
#include "WideFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Holds the call as a function, so that formatting happens in the test body and not while the
// suite is being registered.
struct FormCase {
  const char* name;
  std::function<std::wstring()> format;
  std::wstring expected;
};

// Arguments are copied into the closure, strings as pointers only, so callers pass literals.
template <typename... Args> FormCase form(const char* name, std::wstring expected, const wchar_t* format, Args... args) {
  return {name, [format, args...] { return formatted(format, args...); }, std::move(expected)};
}

std::ostream& operator<<(std::ostream& out, const FormCase& c) { return out << c.name; }

class WideStringForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(WideStringForms, TakeTheirArgumentAsTheFormSays) { EXPECT_EQ(GetParam().format(), GetParam().expected); }

// "%-*.*s" takes 5, 2 and "abc": two characters, padded on the right to five. In "Positions" and
// "PositionedWidth" arguments are picked by number and may be used again: "%1$*2$s" takes its
// width from argument 2, so 5 puts three spaces before "ab", and "%2$d" then prints the same 5.
// The "h" forms get narrow literals, because they read char strings. "%%s" must stay a percent
// sign followed by a plain "s", so the only argument goes to the later "%s". An unknown conversion
// such as "%y" comes out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Grammar, WideStringForms,
    ::testing::Values(
        form("AlternativeDigitsFlag", L"[AB]", L"[%Is]", L"AB"),
        form("AlternativeDigitsWithOthers", L"[ab  |x  ]", L"[%I-4s|%I-3c]", L"ab", L'x'),
        form("LeftAligned", L"[ab  ]", L"[%-4s]", L"ab"),
        form("Width", L"[  ab]", L"[%4s]", L"ab"),
        form("FlagsWithoutEffectOnText", L"[ab|ab|ab|ab|   ab]", L"[%'s|%#s|% s|%+s|%05s]", L"ab", L"ab", L"ab", L"ab",
             L"ab"),
        form("Precision", L"[a|abc]", L"[%.1s|%.*s]", L"ab", 3, L"abcdef"),
        form("StarWidthAndPrecision", L"[  ab|ab   ]", L"[%*s|%-*.*s]", 4, L"ab", 5, 2, L"abc"),
        form("Positions", L"[two one|abab]", L"[%2$s %1$s|%3$s%3$s]", L"one", L"two", L"ab"),
        form("PositionedWidth", L"[   ab|     ab|5]", L"[%1$*2$s|%1$*3$s|%2$d]", L"ab", 5, 7),
        form("Characters", L"[x  |  y|z]", L"[%-3c|%3c|%c]", L'x', L'y', L'z'),
        form("LongIsWideAlready", L"[wide|w]", L"[%ls|%lc]", L"wide", L'w'),
        form("ShortIsNarrow", L"[nar|n]", L"[%hs|%hhs]", "nar", "n"),
        form("OtherLengthsAsGlibcReadsThem", L"[wide|wide|wide|wide|wide|wide]", L"[%Ls|%qs|%js|%zs|%ts|%Zs]", L"wide",
             L"wide", L"wide", L"wide", L"wide", L"wide"),
        form("CapitalIsWide", L"[wide]", L"[%S]", L"wide"),
        form("PercentWithWidth", L"[%|%y]", L"[%5%|%y]"),
        form("DoubledPercentBeforeString", L"%s=ab", L"%%s=%s", L"ab")),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
