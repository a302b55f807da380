// The console: each operation reaches the backend for standard output by one of three routes,
// chosen where it is called (run):
//
//   in a log event whose backend began its     straight to the backend, the thread holding the
//   event with it (nearly every call)          output lock already: inline where the backend
//                                              writes bytes (ByteConsole), else through its
//                                              table of functions (a Windows console)
//   in a log event that began before there     runFirstInEvent: makes the backend and begins
//   was a backend (the process's first)        its event, then as above
//   outside a log event                        runLocked: holds the output lock for the call,
//                                              makes the backend if there is none, and writes
//                                              out before it returns
//
// The operation that makes the backend is the process's first: a row break that begins it is
// the backend's first row break (writeFirstRowBreak). Console::output looks at its format once
// (kindOf): a line break and a "%s" text go to the backend as they are, any other format
// through the formatter.
#include "nuv/Console.h"

#include "ByteConsole.h"
#include "ConsoleBackend.h"
#include "Dispatch.h"
#include "NoDestructor.h"
#include "WideFormat.h"
#include "WriteErrors.h"

#include <cstdarg>
#include <mutex>
#include <string_view>
#include <type_traits>

namespace nuv {

namespace {

using detail::ByteConsole;
using detail::ConsoleBackend;

/// The backend for standard output, chosen at the first console call. The output lock guards
/// all of it.
struct ConsoleState {
  std::unique_ptr<ConsoleBackend> backend;
  /// The backend as one that writes bytes, should it be one.
  ByteConsole* bytes = nullptr;
  /// Room for formatting long text, kept from one call to the next.
  detail::SpareBlock spare;
};

ConsoleState& console() {
  static detail::NoDestructor<ConsoleState> state;
  return *state;
}

/// The backend whose event the log event under way has begun, and the same as one that writes
/// bytes, should it be one; null outside a log event and until a console call in it reached the
/// backend. Only the dispatching thread uses it. Constant: ready before any code runs.
struct EventBackend {
  ConsoleBackend* backend = nullptr;
  ByteConsole* bytes = nullptr;
};
EventBackend eventBackend;

/// Tells a console operation whether it is the process's first, made before the backend
/// existed. A type, so that every later call is compiled without the question.
template <bool First> using FirstOperation = std::bool_constant<First>;
using LaterOperation = FirstOperation<false>;

/// Makes the backend at the process's first console operation, or at one after there was no
/// memory for it; null when there is none still.
[[gnu::noinline]] ConsoleBackend* makeBackend(ConsoleState& state) {
  state.backend = detail::makeStandardOutputConsole();
  if (!state.backend)
    detail::noteOutOfMemory();
  state.bytes = state.backend ? state.backend->byteConsole() : nullptr;
  return state.backend.get();
}

void beginEvent(const ConsoleState& state) {
  state.backend->beginEvent();
  eventBackend = {state.backend.get(), state.bytes};
}

/// Runs the operation on the backend after `begin`, the backend made first when there is none
/// yet, and the operation then run as the first.
template <typename Operation, typename Begin>
[[gnu::always_inline]] inline bool runOnBackend(Operation& operation, Begin&& begin) {
  ConsoleState& state = console();
  if (ConsoleBackend* backend = state.backend.get()) {
    begin(*backend);
    return operation(*backend, LaterOperation{});
  }
  ConsoleBackend* backend = makeBackend(state);
  if (backend == nullptr)
    return false;
  begin(*backend);
  return operation(*backend, FirstOperation<true>{});
}

// The two routes out of line, so that the calls of an event under way carry none of them. Both
// take the operation, a small lambda, by value, in registers: the calls on the direct route then
// keep no stack slot for it.

/// The first console call of a log event that began before there was a backend: the
/// process's first, or one after there was no memory for it.
template <typename Operation> [[gnu::noinline]] bool runFirstInEvent(Operation operation) {
  return runOnBackend(operation, [](ConsoleBackend&) { beginEvent(console()); });
}

/// A call made outside a log event: with the output locked, written out before it returns.
template <typename Operation> [[gnu::noinline]] bool runLocked(Operation operation) {
  const std::lock_guard<detail::TicketLock> lock(detail::outputLock());
  ConsoleBackend* used = nullptr;
  const bool ok = runOnBackend(operation, [&used](ConsoleBackend& backend) { used = &backend; });
  return used != nullptr && used->flush() && ok;
}

/// Runs a console operation, `operation(backend, first)`, by its route.
template <typename Operation> [[gnu::always_inline]] inline bool run(Operation&& operation) {
  if (!detail::dispatchingHere())
    return runLocked(operation);
  if (ByteConsole* bytes = eventBackend.bytes)
    return operation(*bytes, LaterOperation{});
  if (ConsoleBackend* backend = eventBackend.backend)
    return operation(*backend, LaterOperation{});
  return runFirstInEvent(operation);
}

/// The process's first output: its leading row break is the first row break of the process.
[[gnu::noinline]] void writeFirst(ConsoleBackend& backend, std::wstring_view text) {
  if (!text.empty() && text.front() == L'\n') {
    backend.writeFirstRowBreak();
    text.remove_prefix(1);
  }
  backend.write(text);
}

/// The row break the module writes before every message.
template <typename Backend, typename First>
[[gnu::always_inline]] inline bool writeLineBreak(Backend& backend, First) {
  if constexpr (First::value)
    writeFirst(backend, L"\n");
  else
    backend.writeLineBreak();
  return true;
}

/// A "%s" text: a direct call for a backend that writes bytes, out of line, so that the
/// caller's frame stays small.
template <typename Backend, typename First>
[[gnu::always_inline]] inline bool writeText(Backend& backend, const wchar_t* text, First) {
  if constexpr (First::value)
    writeFirst(backend, text);
  else
    backend.writeTerminated(text);
  return true;
}

/// Any other format; out of line, so that the module's own formats keep a small frame.
template <typename First>
[[gnu::noinline]] bool writeFormatted(ConsoleBackend& backend, const wchar_t* format, va_list args, First) {
  detail::MessageBuffer buffer(&console().spare);
  const std::wstring_view text = detail::formatWide(buffer, format, args);
  if constexpr (First::value)
    writeFirst(backend, text);
  else
    backend.write(text);
  return true;
}

/// Ends the row the process left open, so that what comes after the process (a shell's
/// prompt, the next step of a script) starts a row of its own. At process exit, and not when
/// a module is unloaded: a host that loads it again must get no empty row. Made before any
/// module is loaded, so it runs after their termination handlers; the console's state, never
/// destroyed, is still there.
struct RowEndAtExit {
  RowEndAtExit() = default;
  RowEndAtExit(const RowEndAtExit&) = delete;
  RowEndAtExit& operator=(const RowEndAtExit&) = delete;
  ~RowEndAtExit() {
    const detail::OutputLock lock;
    ConsoleBackend* backend = console().backend.get();
    ConsoleScreenBufferInfo state{};
    if (backend == nullptr || !backend->getScreenBufferInfo(state) || state.cursorPosition.x == 0)
      return;
    backend->write(L"\n");
    backend->flush();
  }
};
const RowEndAtExit rowEndAtExit;

} // namespace

namespace detail {

void beginConsoleEvent() {
  const ConsoleState& state = console();
  if (state.backend)
    beginEvent(state);
}

void endConsoleEvent() {
  if (ConsoleBackend* backend = eventBackend.backend) {
    backend->endEvent();
    eventBackend = {};
  }
}

} // namespace detail

void Console::output(const wchar_t* format, ...) {
  // The arguments are set up only where a format takes any.
  switch (detail::kindOf(format)) {
  case detail::FormatKind::lineBreak:
    run([](auto& backend, auto first) { return writeLineBreak(backend, first); });
    return;
  case detail::FormatKind::text: {
    va_list args;
    va_start(args, format);
    const wchar_t* const text = detail::textArgument(args);
    va_end(args);
    run([text](auto& backend, auto first) { return writeText(backend, text, first); });
    return;
  }
  case detail::FormatKind::null:
  case detail::FormatKind::other:
    break;
  }
  va_list args;
  va_start(args, format);
  run([format, &args](auto& backend, auto first) { return writeFormatted(backend, format, args, first); });
  va_end(args);
}

bool Console::setTextAttribute(unsigned long attribute) {
  return run([attribute](auto& backend, auto) { return backend.setTextAttribute(attribute); });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return run([&info](auto& backend, auto) { return backend.getScreenBufferInfo(info); });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return run([&position](auto& backend, auto) { return backend.setCursorPosition(position); });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
