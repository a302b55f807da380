/*
 * Implements the core's log and console calls so that they leave a readable line for the test and
 * act on a model screen. Both sides meet in one shared State: the nuv functions add to it through
 * record, and the fake functions let a test read, script or clear it. A test calls reset between
 * scenarios, which restores everything but the echo setting. Nothing here locks, so calls must
 * come from one thread at a time.
 */
#include "FakeCore.h"

#include "nuv/Console.h"
#include "nuv/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <deque>

namespace fake {

namespace {

// Listeners are held as plain pointers and not owned.
struct State {
  std::vector<std::string> calls;
  std::vector<nuv::LogListener*> added;
  std::vector<nuv::LogListener*> removed;
  // Distinct listeners in the order first seen; the position gives the number in the recorded
  // name.
  std::vector<const nuv::LogListener*> named;
  Screen screen;
  std::deque<bool> screenBufferInfoResults;
  bool cursorMovesFail = false;
  std::function<void(nuv::LogListener&)> whileAdding;
  bool echo = false;
};

// The instance is built on the first call, so it is ready even for a module that calls in during
// static initialization.
State& state() {
  static State instance;
  return instance;
}

// Quotes and backslashes get a backslash in front, so the end of the text stays unambiguous in a
// recorded line.
std::string quoted(const std::wstring& text) {
  std::string result = "\"";
  for (const wchar_t c : text) {
    if (c == L'\n') {
      result += "\\n";
    } else if (c == L'\t') {
      result += "\\t";
    } else if (c == L'"' || c == L'\\') {
      result += '\\';
      result += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      result += static_cast<char>(c);
    } else {
      char escaped[24];
      // The character U+00E9 becomes \x{e9}. With a 64-bit long the longest form is 16 digits, 4
      // further characters and the null, 21 in all, which fits.
      std::snprintf(escaped, sizeof escaped, "\\x{%lx}", static_cast<unsigned long>(c));
      result += escaped;
    }
  }
  return result + "\"";
}

std::string point(long x, long y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Looks the pointer up and appends it if it is new: the second distinct listener has index 1 and
// is named "L2". insert returns a fresh iterator, so the subtraction holds even if the vector has
// moved.
std::string listenerName(const nuv::LogListener* listener) {
  auto& named = state().named;
  auto found = std::find(named.begin(), named.end(), listener);
  if (found == named.end())
    found = named.insert(named.end(), listener);
  return "L" + std::to_string(found - named.begin() + 1);
}

void record(std::string call) {
  if (state().echo)
    writeToStandardOutput(call + "\n");
  // The move comes last because the echo above still reads the string.
  state().calls.push_back(std::move(call));
}

// Takes one scripted result per call; an empty queue means success.
bool nextScreenBufferInfoResult() {
  auto& results = state().screenBufferInfoResults;
  if (results.empty())
    return true;
  const bool result = results.front();
  results.pop_front();
  return result;
}

} // namespace

// Returns the live list, so a reference kept by a test shows later calls and is emptied by reset
// or clearCalls.
const std::vector<std::string>& calls() { return state().calls; }
const std::vector<nuv::LogListener*>& addedListeners() { return state().added; }
const std::vector<nuv::LogListener*>& removedListeners() { return state().removed; }
Screen& screen() { return state().screen; }

void reset(long width) {
  State& s = state();
  s.calls.clear();
  s.added.clear();
  s.removed.clear();
  // Numbering starts again at L1.
  s.named.clear();
  s.screen = Screen(width);
  s.screenBufferInfoResults.clear();
  s.cursorMovesFail = false;
  s.whileAdding = nullptr;
}

void clearCalls() { state().calls.clear(); }

// Replaces results still queued from an earlier script.
void scriptScreenBufferInfoResults(const std::vector<bool>& results) {
  state().screenBufferInfoResults.assign(results.begin(), results.end());
}

void setCursorMovesFail(bool fail) { state().cursorMovesFail = fail; }

void whileAddingListener(std::function<void(nuv::LogListener&)> action) { state().whileAdding = std::move(action); }

void echoCallsToStandardOutput() { state().echo = true; }

void recordBeep(unsigned long frequency, unsigned long duration) {
  record("Beep(" + std::to_string(frequency) + ", " + std::to_string(duration) + ")");
}

} // namespace fake

namespace nuv {

LogListener::LogListener() {}

void Log::addListener(LogListener* listener) {
  fake::record("addListener(" + fake::listenerName(listener) + ")");
  fake::state().added.push_back(listener);
  // Runs after the listener is recorded and stored, so the action already finds it in both lists.
  if (fake::state().whileAdding)
    fake::state().whileAdding(*listener);
}

#if !defined(FAKE_CORE_LACKS_REMOVE_LISTENER)
void Log::removeListener(LogListener* listener) {
  fake::record("removeListener(" + fake::listenerName(listener) + ")");
  fake::state().removed.push_back(listener);
  if (fake::state().echo)
    listener->onDebug(L"still loaded");
}
#endif

void Console::output(const wchar_t* format, ...) {
  // Only the forms a module may use are formatted: "%s" with one wide string, or a format
  // without conversions. Anything else is recorded and shown as it stands.
  std::wstring text = format ? format : L"(null)";
  // Quotes the format now, before text is replaced by the argument below.
  std::string call = "output(" + fake::quoted(text);
  // The argument is read for this exact format only, as va_arg without a matching argument is
  // undefined. output(L"%s", L"hi") records both strings and shows hi; a null argument is recorded
  // as nullptr and shown as (null).
  if (format && std::wcscmp(format, L"%s") == 0) {
    va_list args;
    va_start(args, format);
    const wchar_t* argument = va_arg(args, const wchar_t*);
    va_end(args);
    text = argument ? argument : L"(null)";
    call += ", " + (argument ? fake::quoted(text) : std::string("nullptr"));
  }
  fake::record(call + ")");
  fake::state().screen.write(text);
}

bool Console::setTextAttribute(unsigned long attribute) {
  fake::record("setTextAttribute(" + std::to_string(attribute) + ")");
  fake::state().screen.setAttribute(attribute);
  return true;
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  // A scripted failure leaves the model screen untouched.
  if (!fake::nextScreenBufferInfoResult()) {
    fake::record("getScreenBufferInfo() -> failed");
    info.size = {-1, -1};
    info.cursorPosition = {1000, -5};
    info.attribute = 0xDEAD;
    return false;
  }
  const fake::Screen& screen = fake::state().screen;
  info.size = {screen.width(), 9999};
  info.cursorPosition = screen.cursor();
  info.attribute = screen.attribute();
  fake::record("getScreenBufferInfo() -> " + fake::point(info.cursorPosition.x, info.cursorPosition.y));
  return true;
}

#if !defined(FAKE_CORE_LACKS_SET_CURSOR_POSITION)
bool Console::setCursorPosition(const TPoint<long>& position) {
  std::string call = "setCursorPosition" + fake::point(position.x, position.y);
  // With failure switched on, the short circuit skips moveCursor and the cursor stays where it
  // was.
  const bool moved = !fake::state().cursorMovesFail && fake::state().screen.moveCursor(position);
  fake::record(moved ? call : call + " -> failed");
  return moved;
}
#endif

} // namespace nuv
