// Fuzzes the core's direct formatting against the C library's. The input is read as a run of
// choices that build a format, one conversion after another, and the arguments it takes:
// text, "%%", the conversions the direct path makes ("%s", "%ls", "%c", "%d", "%i", "%u",
// "%x", "%X" with "l", "ll" or "z"), and others it leaves to the C library (flags, widths,
// precisions, other length modifiers and conversions). Checked:
//   - a format of direct conversions only is formatted directly, unless a character is WEOF;
//   - what the direct path makes is what the C library makes of the same format and
//     arguments;
//   - formatWide gives the C library's text, or the format itself where the C library fails.
// Every argument travels as a 64-bit value, as the x86-64 calling convention passes integers
// and pointers alike, so one call serves every format.
#include "Formatted.h"
#include "WideFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using namespace nuv::detail;

constexpr int slots = 8;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

/// The input, taken a piece at a time; zeros once it runs out.
class Choices {
public:
  Choices(const std::uint8_t* data, std::size_t size) : next(data), end(data + size) {}
  bool left() const { return next != end; }
  unsigned byte() { return next != end ? *next++ : 0; }
  std::uint64_t value() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v = v << 8 | byte();
    return v;
  }
  wchar_t unit() { return static_cast<wchar_t>(value() & (byte() & 1 ? 0xFF : 0xFFFFFFFF)); }

private:
  const std::uint8_t* next;
  const std::uint8_t* end;
};

const char* const directLengths[] = {"", "l", "ll", "z"};
const char* const otherLengths[] = {"h", "hh", "j", "t", "L", "q", "Z"};
const char directConversions[] = "sdiuxXc";
const char otherConversions[] = "opS%";
const char flags[] = "-+ #0'I";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices choices(data, size);
  std::wstring format;
  std::vector<std::wstring> strings;
  strings.reserve(slots);
  std::uint64_t arguments[slots] = {};
  int used = 0;
  bool direct = true;
  bool endOfCharacter = false;

  while (choices.left() && used < slots && format.size() < 200) {
    const unsigned kind = choices.byte() % 8;
    if (kind < 3) {
      const wchar_t unit = choices.unit();
      if (unit != L'\0' && unit != L'%')
        format += unit;
      continue;
    }
    if (kind == 3) {
      format += L"%%";
      continue;
    }
    std::string conversion = "%";
    const bool plain = kind < 7;
    if (!plain) {
      direct = false;
      const unsigned extra = choices.byte();
      if (extra & 1)
        conversion += flags[choices.byte() % (sizeof flags - 1)];
      if (extra & 2)
        conversion += std::to_string(choices.byte() % 40);
      if (extra & 4)
        conversion += "." + std::to_string(choices.byte() % 40);
    }
    const unsigned lengthChoice = choices.byte();
    const bool otherLength = !plain && (lengthChoice & 0x80);
    const std::string length = otherLength ? otherLengths[lengthChoice % 7] : directLengths[lengthChoice % 4];
    const bool otherConversion = !plain && (choices.byte() & 1);
    const char c = otherConversion ? otherConversions[choices.byte() % (sizeof otherConversions - 1)]
                                   : directConversions[choices.byte() % (sizeof directConversions - 1)];
    if (c == '%') {
      if (length.empty())
        format += L"%%";
      continue;
    }
    // Text conversions read only "l" or none, and never narrow text.
    if ((c == 's' || c == 'c' || c == 'S') && length != "" && length != "l")
      continue;
    conversion += length;
    conversion += c;
    if (length == "ll" || length == "z")
      direct = direct && c != 's' && c != 'c';
    if (otherConversion)
      direct = false;
    format += std::wstring(conversion.begin(), conversion.end());

    if (c == 's' || c == 'S') {
      std::wstring text;
      for (unsigned n = choices.byte() % 12; n > 0; --n) {
        const wchar_t unit = choices.unit();
        if (unit != L'\0')
          text += unit;
      }
      strings.push_back(text);
      arguments[used++] = choices.byte() == 0xFF ? 0 : reinterpret_cast<std::uintptr_t>(strings.back().c_str());
    } else {
      arguments[used] = choices.value();
      if (c == 'c' && static_cast<wint_t>(static_cast<int>(arguments[used])) == WEOF)
        endOfCharacter = true;
      ++used;
    }
  }

  const FormattedEveryWay made = formattedEveryWay(format.c_str(), arguments[0], arguments[1], arguments[2],
                                                   arguments[3], arguments[4], arguments[5], arguments[6], arguments[7]);
  check(!made.cLibraryCut, "memory ran out");
  if (direct && !endOfCharacter)
    check(made.direct == DirectFormat::done, "a format of direct conversions left to the C library");
  if (made.direct == DirectFormat::done) {
    check(made.cLibraryLength >= 0, "the C library refuses what the direct path formats");
    check(made.directText == made.cLibraryText, "the direct path and the C library differ");
  }
  check(made.formatWideText == (made.cLibraryLength >= 0 ? made.cLibraryText : format),
        "formatWide differs from the C library");
  return 0;
}
