#include "nuv/Console.h"

#include "ConsoleAttribute.h"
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

using detail::ConsoleBackend;

/// The backend for standard output, chosen at the first console call. The output lock guards
/// all of it.
struct ConsoleState {
  std::unique_ptr<ConsoleBackend> backend;
  /// Room for formatting long text, kept from one call to the next.
  detail::SpareBlock spare;
};

/// The attribute last set, by which a coloured run's end is found. The output lock guards it.
unsigned long attributeSet = detail::defaultAttribute;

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

// The operations, the output lock held. Inside a dispatch the output is written out when an
// operation ends a coloured run, else when the dispatch ends; outside one, at once.

/// The first console call of a dispatch begins the backend's event.
template <typename Operation> [[gnu::noinline]] bool runFirstInEvent(Operation& operation) {
  return runOnBackend(operation, [](ConsoleBackend& backend) {
    backend.beginEvent();
    detail::currentDispatch.backend = &backend;
  });
}

/// Runs an operation for a call made outside a dispatch: with the output locked, written out
/// before it returns. Out of line, so that calls inside a dispatch carry none of it.
template <typename Operation> [[gnu::noinline]] bool runLocked(Operation& operation) {
  const std::lock_guard<detail::TicketLock> lock(detail::outputLock());
  ConsoleBackend* used = nullptr;
  const bool ok = runOnBackend(operation, [&used](ConsoleBackend& backend) { used = &backend; });
  return used != nullptr && used->flush() && ok;
}

/// Runs the operation for the calling thread with the output locked: a dispatch on this
/// thread holds the lock already, its event begun at its first console call.
template <typename Operation> [[gnu::always_inline]] inline bool run(Operation&& operation) {
  if (!detail::dispatchingHere())
    return runLocked(operation);
  if (ConsoleBackend* backend = detail::currentDispatch.backend)
    return operation(*backend, FirstOperation<false>{});
  return runFirstInEvent(operation);
}

/// A text that needs formatting; out of line, so that the texts given as they are, nearly
/// all, keep a small frame.
[[gnu::noinline]] void writeFormatted(ConsoleBackend& backend, const wchar_t* format, va_list args) {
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

template <typename First>
[[gnu::always_inline]] inline void write(ConsoleBackend& backend, const wchar_t* format, va_list args, First) {
  if constexpr (First::value)
    writeFirst(backend, format, args);
  else if (format != nullptr && format[0] == L'\n' && format[1] == L'\0')
    backend.writeLineBreak();
  else if (const std::wstring_view text = detail::unformattedText(format, args); text.data() != nullptr)
    backend.write(text);
  else
    writeFormatted(backend, format, args);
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

void endDispatch() {
  if (ConsoleBackend* backend = currentDispatch.backend) {
    backend->endEvent();
    currentDispatch.backend = nullptr;
  }
  currentDispatch.thread.store(0, std::memory_order_relaxed);
}

} // namespace detail

void Console::output(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  run([format, &args](ConsoleBackend& backend, auto first) {
    write(backend, format, args, first);
    return true;
  });
  va_end(args);
}

bool Console::setTextAttribute(unsigned long attribute) {
  return run([attribute](ConsoleBackend& backend, auto) {
    const bool endsColouredRun = detail::showsDefaultColours(attribute) && !detail::showsDefaultColours(attributeSet);
    attributeSet = attribute;
    const bool ok = backend.setTextAttribute(attribute);
    return (!endsColouredRun || backend.flush()) && ok;
  });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return run([&info](ConsoleBackend& backend, auto) { return backend.getScreenBufferInfo(info); });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return run([&position](ConsoleBackend& backend, auto) { return backend.setCursorPosition(position); });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
