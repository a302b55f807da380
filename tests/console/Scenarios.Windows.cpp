// The scenarios of Windows alone. "console-steps": mixed events through the shipped module on
// one screen buffer and, beside it, the console requests each console call stands for, made
// one by one as they are named, on another; after every event the two must show and hold the
// same.
#include "Scenarios.h"
#include "nuv/Log.h"
#include "unicode/ShownText.h"
#include "unicode/WideEncoding.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

namespace scenarios {

namespace {

using nuv::Log;

/// The console calls of the module's listener, each made as the request of the same name,
/// text shown as the core shows it and written in chunks of 4096 units.
class RequestByRequest {
public:
  explicit RequestByRequest(HANDLE console) : screen(console) {}

  void message(const std::wstring& text, WORD attribute) {
    // The process's first row break ends only a row left open.
    CONSOLE_SCREEN_BUFFER_INFO state;
    if (!first || !GetConsoleScreenBufferInfo(screen, &state) || state.dwCursorPosition.X != 0)
      output(L"\n");
    first = false;
    coloured(text, attribute);
  }

  void result(bool success) {
    CONSOLE_SCREEN_BUFFER_INFO state;
    first = false;
    if (GetConsoleScreenBufferInfo(screen, &state) && state.dwCursorPosition.X > 48)
      output(L"\n");
    if (GetConsoleScreenBufferInfo(screen, &state))
      SetConsoleCursorPosition(screen, COORD{56, state.dwCursorPosition.Y});
    coloured(success ? L"[  OK  ]" : L"[ FAIL ]", success ? 10 : 12);
  }

private:
  void coloured(const std::wstring& text, WORD attribute) {
    SetConsoleTextAttribute(screen, attribute);
    output(text);
    SetConsoleTextAttribute(screen, 7);
  }

  void output(const std::wstring& text) {
    std::wstring shown;
    nuv::unicode::forEachShownCodePoint(text, [&shown](char32_t c) { nuv::unicode::appendWide(shown, c); });
    for (std::size_t at = 0; at < shown.size();) {
      std::size_t part = std::min<std::size_t>(shown.size() - at, 4096);
      // A surrogate pair stays in one chunk.
      if (part == 4096 && shown[at + part - 1] >= 0xD800 && shown[at + part - 1] <= 0xDBFF)
        --part;
      DWORD written = 0;
      if (!WriteConsoleW(screen, shown.data() + at, static_cast<DWORD>(part), &written, nullptr) || written == 0)
        return;
      at += written;
    }
  }

  HANDLE screen;
  /// No console call was made yet.
  bool first = true;
};

struct Step {
  enum class Kind { error, warning, info, debug, ok, fail } kind;
  std::wstring text;
};

/// The message levels of Step::Kind, in its order, and the attribute of each.
const struct {
  void (*log)(const wchar_t*, ...);
  WORD attribute;
} levels[] = {{Log::error, 12}, {Log::warning, 14}, {Log::info, 15}, {Log::debug, 7}};

std::vector<Step> mixedSteps() {
  using Kind = Step::Kind;
  std::wstring hostile;
  for (const wchar_t* c = hostileText; *c; ++c)
    hostile += *c;
  std::wstring emoji;
  for (int i = 0; i < 30; ++i)
    nuv::unicode::appendWide(emoji, U'\U0001F7E0');
  const std::vector<Step> round = {
      {Kind::info, L"Starting service number 1"},
      {Kind::ok, L""},
      {Kind::warning, L"Disk usage at 91% on /var, above the threshold of 90%"},
      {Kind::fail, L""},
      {Kind::debug, L"a debug message in the default grey"},
      {Kind::debug, L"a second one, the attribute already grey"},
      {Kind::ok, L""},
      {Kind::ok, L""},
      {Kind::error, hostile},
      {Kind::info, std::wstring(48, L'x')},
      {Kind::ok, L""},
      {Kind::info, std::wstring(49, L'y')},
      {Kind::ok, L""},
      {Kind::warning, std::wstring(80, L'w')},
      {Kind::ok, L""},
      {Kind::error, std::wstring(100, L'e')},
      {Kind::ok, L""},
      {Kind::info, L""},
      {Kind::ok, L""},
      {Kind::debug, L"\u4e00\u4e01 wide " + emoji + L"END"},
      {Kind::info, L"tab\there and a line break\nin the message"},
      {Kind::ok, L""},
      {Kind::warning, std::wstring(5000, L'l')},
      {Kind::fail, L""},
  };
  return round;
}

/// Every cell of the buffer, character and attribute, and its cursor and attribute.
struct ScreenState {
  std::vector<CHAR_INFO> cells;
  COORD cursor{};
  WORD attribute = 0;
  COORD size{};
};

ScreenState stateOf(HANDLE screen) {
  ScreenState state;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  state.cursor = info.dwCursorPosition;
  state.attribute = info.wAttributes;
  state.size = info.dwSize;
  state.cells.resize(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y);
  // A row at a time: the console limits how much one read may take.
  for (SHORT row = 0; row < info.dwSize.Y; ++row) {
    SMALL_RECT region{0, row, static_cast<SHORT>(info.dwSize.X - 1), row};
    ReadConsoleOutputW(screen, state.cells.data() + static_cast<std::size_t>(row) * info.dwSize.X,
                       COORD{info.dwSize.X, 1}, COORD{0, 0}, &region);
  }
  return state;
}

/// What differs, or "" when nothing does.
std::string difference(const ScreenState& module, const ScreenState& requests) {
  char line[160];
  if (module.cursor.X != requests.cursor.X || module.cursor.Y != requests.cursor.Y) {
    std::snprintf(line, sizeof line, "cursor %d,%d where the requests leave %d,%d", module.cursor.X, module.cursor.Y,
                  requests.cursor.X, requests.cursor.Y);
    return line;
  }
  if (module.attribute != requests.attribute) {
    std::snprintf(line, sizeof line, "attribute %u where the requests leave %u", module.attribute, requests.attribute);
    return line;
  }
  if (module.cells.size() != requests.cells.size())
    return "screen buffers of different sizes";
  for (std::size_t i = 0; i < module.cells.size(); ++i) {
    const CHAR_INFO& a = module.cells[i];
    const CHAR_INFO& b = requests.cells[i];
    if (a.Char.UnicodeChar != b.Char.UnicodeChar || a.Attributes != b.Attributes) {
      std::snprintf(line, sizeof line, "cell %zu,%zu holds U+%04X in %u where the requests leave U+%04X in %u",
                    i % static_cast<std::size_t>(module.size.X), i / static_cast<std::size_t>(module.size.X),
                    static_cast<unsigned>(a.Char.UnicodeChar), a.Attributes, static_cast<unsigned>(b.Char.UnicodeChar),
                    b.Attributes);
      return line;
    }
  }
  return "";
}

HANDLE newScreenBuffer() {
  return CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   CONSOLE_TEXTMODE_BUFFER, nullptr);
}

} // namespace

namespace {

bool compareConsoleSteps() {
  const HANDLE moduleScreen = newScreenBuffer();
  const HANDLE requestScreen = newScreenBuffer();
  if (moduleScreen == INVALID_HANDLE_VALUE || requestScreen == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "no console (error %lu)\n", GetLastError());
    return false;
  }
  // The host's own attribute before the first event, which the first coloured write replaces.
  SetConsoleTextAttribute(moduleScreen, 0x1E);
  SetConsoleTextAttribute(requestScreen, 0x1E);
  // Before the core's first console call: it keeps writing where standard output was then.
  SetStdHandle(STD_OUTPUT_HANDLE, moduleScreen);
  RequestByRequest requests(requestScreen);

  // Rounds until the buffer has scrolled for a whole round at least.
  const std::vector<Step> round = mixedSteps();
  const SHORT lastRow = static_cast<SHORT>(stateOf(requestScreen).size.Y - 1);
  int events = 0;
  for (int pass = 0, passesAtTheBottom = 0; passesAtTheBottom < 2; ++pass) {
    if (pass > 64) {
      std::fputs("the buffer never scrolled\n", stderr);
      return false;
    }
    if (stateOf(requestScreen).cursor.Y == lastRow)
      ++passesAtTheBottom;
    for (const Step& step : round) {
      if (step.kind == Step::Kind::ok || step.kind == Step::Kind::fail) {
        Log::result(step.kind == Step::Kind::ok);
        requests.result(step.kind == Step::Kind::ok);
      } else {
        const auto level = static_cast<std::size_t>(step.kind);
        levels[level].log(L"%s", step.text.c_str());
        requests.message(step.text, levels[level].attribute);
      }
      ++events;
      if (const std::string differs = difference(stateOf(moduleScreen), stateOf(requestScreen)); !differs.empty()) {
        std::fprintf(stderr, "after event %d (pass %d): %s\n", events, pass, differs.c_str());
        return false;
      }
    }
  }
  std::fprintf(stderr, "\nevents compared: %d\n", events);
  return true;
}

} // namespace

const std::map<std::string, std::function<void()>>& platformScenarios() {
  static const std::map<std::string, std::function<void()>> windows = {
      {"console-steps", [] { std::exit(compareConsoleSteps() ? 0 : 4); }},
  };
  return windows;
}

} // namespace scenarios
