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

/// Tells a console operation whether it is the process's first, made before the backend
/// existed: only the first output renders its leading row break as the first of the process.
/// A type, so that every later call is compiled without the question.
template <bool First> using FirstOperation = std::bool_constant<First>;

/// Makes the backend at the process's first console operation, or at one after there was no
/// memory for it; null when there is none still.
[[gnu::noinline]] ConsoleBackend* makeBackend(ConsoleState& state) {
  state.backend = detail::makeStandardOutputConsole();
  if (!state.backend)
    detail::noteOutOfMemory();
  state.bytes = state.backend ? state.backend->byteConsole() : nullptr;
  return state.backend.get();
}

/// Runs the operation on the backend after `begin`, the backend made first when there is none
/// yet, and the operation then run as the first.
template <typename Operation, typename Begin>
[[gnu::always_inline]] inline bool runOnBackend(Operation& operation, Begin&& begin) {
  ConsoleState& state = console();
  if (ConsoleBackend* backend = state.backend.get()) {
    begin(*backend);
    return operation(*backend, FirstOperation<false>{});
  }
  ConsoleBackend* backend = makeBackend(state);
  if (backend == nullptr)
    return false;
  begin(*backend);
  return operation(*backend, FirstOperation<true>{});
}

// A console call made in a dispatch whose event has begun goes straight to the backend: its
// thread holds the output lock, and the backend writes out at the end of a coloured run and
// of the event. Every other call takes one of the two ways below, out of line, so that the
// calls of an event under way carry none of it. Both take the operation, a small lambda, by
// value, in registers: the calls on the direct way then keep no stack slot for it.

/// Begins the backend's event for the dispatch under way.
void beginEvent(const ConsoleState& state) {
  state.backend->beginEvent();
  detail::currentDispatch.backend = state.backend.get();
  detail::currentDispatch.bytes = state.bytes;
}

/// The first console call of a dispatch that began before there was a backend (the process's
/// first, or one after there was no memory for it) makes it and begins its event.
template <typename Operation> [[gnu::noinline]] bool runFirstInEvent(Operation operation) {
  return runOnBackend(operation, [](ConsoleBackend&) { beginEvent(console()); });
}

/// A call made outside a dispatch: with the output locked, written out before it returns.
template <typename Operation> [[gnu::noinline]] bool runLocked(Operation operation) {
  const std::lock_guard<detail::TicketLock> lock(detail::outputLock());
  ConsoleBackend* used = nullptr;
  const bool ok = runOnBackend(operation, [&used](ConsoleBackend& backend) { used = &backend; });
  return used != nullptr && used->flush() && ok;
}

/// The backend of the event under way on this thread; null outside a dispatch or before its
/// first console call.
inline ConsoleBackend* eventBackend() {
  return detail::dispatchingHere() ? detail::currentDispatch.backend : nullptr;
}

/// Makes a console call of the event under way on this thread, should there be one, on its
/// backend as `Backend`: directly, without its table of functions, where it writes bytes.
/// False when there is none.
template <typename Operation> [[gnu::always_inline]] inline bool inEvent(Operation&& operation) {
  if (!detail::dispatchingHere())
    return false;
  if (ByteConsole* bytes = detail::currentDispatch.bytes)
    operation(*bytes);
  else if (ConsoleBackend* backend = detail::currentDispatch.backend)
    operation(*backend);
  else
    return false;
  return true;
}

/// Runs an operation for a call that eventBackend() found no backend for.
template <typename Operation> [[gnu::always_inline]] inline bool runOutsideEvent(Operation&& operation) {
  return detail::dispatchingHere() ? runFirstInEvent(operation) : runLocked(operation);
}

/// A text that needs formatting, or a format without "%"; out of line, so that the module's
/// own formats, "%s" and "\n", keep a small frame.
[[gnu::noinline]] void writeFormatted(ConsoleBackend& backend, const wchar_t* format, va_list args) {
  if (const std::wstring_view text = detail::unformattedText(format, args); text.data() != nullptr) {
    backend.write(text);
    return;
  }
  detail::MessageBuffer buffer(&console().spare);
  backend.write(detail::formatWide(buffer, format, args));
}

/// The process's first output: its leading row break is the first row break of the process.
[[gnu::noinline]] void writeFirst(ConsoleBackend& backend, const wchar_t* format, va_list args) {
  detail::MessageBuffer buffer(&console().spare);
  std::wstring_view text = detail::unformattedText(format, args);
  if (text.data() == nullptr)
    text = detail::formatWide(buffer, format, args);
  if (!text.empty() && text.front() == L'\n') {
    backend.writeFirstRowBreak();
    text.remove_prefix(1);
  }
  backend.write(text);
}

/// The format "\n", which the module writes before every message.
inline bool isLineBreak(const wchar_t* format) {
  return format != nullptr && format[0] == L'\n' && format[1] == L'\0';
}

/// The format "%s" alone, with which the module writes its texts.
inline bool isText(const wchar_t* format) {
  return format != nullptr && format[0] == L'%' && format[1] == L's' && format[2] == L'\0';
}

template <typename Backend>
[[gnu::always_inline]] inline void write(Backend& backend, const wchar_t* format, va_list args) {
  if (isText(format)) {
    const wchar_t* const text = va_arg(args, const wchar_t*);
    // A direct call for a backend that writes bytes, out of line: the caller's frame stays small.
    backend.writeTerminated(text != nullptr ? text : detail::nullText);
  } else if (isLineBreak(format)) {
    backend.writeLineBreak();
  } else {
    writeFormatted(backend, format, args);
  }
}

template <typename First>
[[gnu::always_inline]] inline void write(ConsoleBackend& backend, const wchar_t* format, va_list args, First) {
  if constexpr (First::value)
    writeFirst(backend, format, args);
  else
    write(backend, format, args);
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

Dispatch currentDispatch;

void beginDispatch() {
  const ConsoleState& state = console();
  if (state.backend)
    beginEvent(state);
}

void endDispatch() {
  if (ConsoleBackend* backend = currentDispatch.backend) {
    backend->endEvent();
    currentDispatch.backend = nullptr;
    currentDispatch.bytes = nullptr;
  }
  currentDispatch.thread.store(0, std::memory_order_relaxed);
}

} // namespace detail

void Console::output(const wchar_t* format, ...) {
  // The module's two formats, the row break before every message and "%s" with its text, are
  // written in an event under way before the arguments are set up for the general way.
  if (isLineBreak(format) && inEvent([](auto& backend) { backend.writeLineBreak(); }))
    return;
  if (isText(format)) {
    va_list textArgument;
    va_start(textArgument, format);
    const wchar_t* const text = va_arg(textArgument, const wchar_t*);
    va_end(textArgument);
    if (inEvent([text](auto& backend) { backend.writeTerminated(text != nullptr ? text : detail::nullText); }))
      return;
  }
  va_list args;
  va_start(args, format);
  if (!inEvent([format, &args](auto& backend) { write(backend, format, args); }))
    runOutsideEvent([format, &args](ConsoleBackend& backend, auto first) {
      write(backend, format, args, first);
      return true;
    });
  va_end(args);
}

bool Console::setTextAttribute(unsigned long attribute) {
  bool ok = false;
  if (inEvent([attribute, &ok](auto& backend) { ok = backend.setTextAttribute(attribute); }))
    return ok;
  return runOutsideEvent([attribute](ConsoleBackend& backend, auto) { return backend.setTextAttribute(attribute); });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  if (ConsoleBackend* current = eventBackend())
    return current->getScreenBufferInfo(info);
  return runOutsideEvent([&info](ConsoleBackend& backend, auto) { return backend.getScreenBufferInfo(info); });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  if (ConsoleBackend* current = eventBackend())
    return current->setCursorPosition(position);
  return runOutsideEvent([&position](ConsoleBackend& backend, auto) { return backend.setCursorPosition(position); });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
