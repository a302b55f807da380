// Fuzzes the core's output path: formatting, the wide text's conversion to UTF-8, and the
// neutralising of control characters, on the terminal and on the redirected backend.
//
// The input is a run of wide code units, any values at all. The first half becomes the literal
// text of a format ("%" doubled) around one "%s", the second half its argument. Checked:
//   - the format comes out as the literal text with the argument in place of "%s";
//   - the bytes written are valid UTF-8 and hold no ESC, no other C0 control but "\n" and
//     "\t" (and "\r" only in the terminal's "\r\n"), no DEL and no C1 control;
//   - printable text comes out exactly as it went in, each control as its visible form (a
//     bidirectional control as its number), each invalid unit as U+FFFD.
#include "StreamConsole.h"
#include "SystemCalls.Unix.h"
#include "TerminalConsole.Unix.h"
#include "WideFormat.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using namespace nuv::detail;

std::string written;

ssize_t captureWrite(int, const void* bytes, size_t size) {
  written.append(static_cast<const char*>(bytes), size);
  return static_cast<ssize_t>(size);
}
int neverWaits(pollfd*, nfds_t, int) { return 1; }
int wideTerminal(int, winsize* size) {
  *size = winsize{};
  size->ws_col = 200;
  size->ws_row = 50;
  return 0;
}

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::wstring format(const wchar_t* pattern, ...) {
  MessageBuffer buffer;
  va_list args;
  va_start(args, pattern);
  std::wstring text(formatWide(buffer, pattern, args));
  va_end(args);
  return text;
}

/// The bidirectional controls: embeddings, overrides, isolates and marks.
bool isShownByItsNumber(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

/// "<U+202E>".
std::u32string numberOf(char32_t c) {
  static const char hex[] = "0123456789ABCDEF";
  std::u32string number = U"<U+";
  for (int shift = 12; shift >= 0; shift -= 4)
    number += static_cast<char32_t>(hex[(c >> shift) & 0xF]);
  return number + U'>';
}

/// The code points the text must be shown as, worked out without the core's own code.
std::u32string expectedShown(const std::wstring& text) {
  std::u32string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
    if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
        static_cast<char32_t>(text[i + 1]) >= 0xDC00 && static_cast<char32_t>(text[i + 1]) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      c = 0xFFFD;
    }
    if (isShownByItsNumber(c))
      shown += numberOf(c);
    else if (c == U'\n' || c == U'\t' || (c >= 0x20 && c < 0x7F) || c > 0x9F)
      shown += c;
    else if (c < 0x20)
      shown += 0x2400 + c;
    else if (c == 0x7F)
      shown += 0x2421;
    else
      shown += std::u32string(U"M-^") + static_cast<char32_t>(c - 0x80 + 0x40);
  }
  return shown;
}

/// Decodes the bytes as strict UTF-8, checking that no control is among them.
std::u32string decodeChecked(const std::string& bytes, bool terminal) {
  std::u32string decoded;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    check(length > 0 && i + length <= bytes.size(), "invalid UTF-8 lead byte");
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      check((next & 0xC0) == 0x80, "invalid UTF-8 continuation");
      c = (c << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    check(c >= smallest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "overlong or invalid code point");
    i += static_cast<std::size_t>(length);
    if (terminal && c == U'\r') {
      check(i < bytes.size() && bytes[i] == '\n', "a carriage return not before a line break");
      continue;
    }
    check(c != 0x1B, "ESC written");
    check(c >= 0x20 || c == U'\n' || c == U'\t', "C0 control written");
    check(c != 0x7F && (c < 0x80 || c > 0x9F), "DEL or C1 control written");
    decoded += c;
  }
  return decoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  nuv::platform::os::replaceableCalls() = {captureWrite, neverWaits, wideTerminal};

  // The units, NUL left out: text reaches the console as NUL-terminated strings.
  std::wstring units;
  for (std::size_t i = 0; i + sizeof(wchar_t) <= size; i += sizeof(wchar_t)) {
    wchar_t unit;
    std::memcpy(&unit, data + i, sizeof unit);
    if (unit != 0)
      units += unit;
  }
  const std::wstring literal = units.substr(0, units.size() / 2);
  const std::wstring argument = units.substr(units.size() / 2);
  std::wstring pattern;
  for (const wchar_t c : literal)
    pattern += c == L'%' ? L"%%" : std::wstring(1, c);
  pattern += L"%s";

  const std::wstring text = format(pattern.c_str(), argument.c_str());
  check(text == literal + argument, "format handling changed the text");

  const std::u32string expected = expectedShown(text);
  written.clear();
  StreamConsole stream{OutputFile(nowhere)};
  stream.write(text);
  stream.flush();
  check(decodeChecked(written, false) == expected, "redirected output differs from the text");

  written.clear();
  TerminalConsole terminal{OutputFile(nowhere), true};
  terminal.write(text);
  terminal.flush();
  check(decodeChecked(written, true) == expected, "terminal output differs from the text");
  return 0;
}
