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

/// The backend for standard output, chosen at the first console call. The output lock guards
/// all of it.
struct ConsoleState {
  std::unique_ptr<detail::ConsoleBackend> backend;
  unsigned long attribute = detail::defaultAttribute;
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

/// Runs one console operation on the backend; the output lock is held. Inside a dispatch the
/// first console call begins the backend's event, and the output is written out when the
/// operation ends a coloured run, else when the dispatch ends; outside one it is written out
/// at once. Forced inline into each console call: 81 instructions an event fewer (callgrind,
/// nuv_workload).
template <bool First, typename Operation>
[[gnu::always_inline]] inline bool runOn(ConsoleState& state, detail::ConsoleBackend& backend, Operation& operation,
                                         bool inDispatch) {
  if (inDispatch && !detail::currentDispatch.consoleCalled) {
    detail::currentDispatch.consoleCalled = true;
    backend.beginEvent();
  }
  bool endsColouredRun = false;
  const bool ok = operation(state, backend, endsColouredRun, FirstOperation<First>{});
  const bool writeOutNow = !inDispatch || endsColouredRun;
  return (!writeOutNow || backend.flush()) && ok;
}

/// The process's first console operation, or one after there was no memory for the backend:
/// makes the backend, then runs the operation as the first.
template <typename Operation> [[gnu::noinline]] bool runFirst(ConsoleState& state, Operation& operation, bool inDispatch) {
  state.backend = detail::makeStandardOutputConsole();
  if (!state.backend) {
    detail::noteOutOfMemory();
    return false;
  }
  return runOn<true>(state, *state.backend, operation, inDispatch);
}

/// Forced inline with runOn, for the same count.
template <typename Operation> [[gnu::always_inline]] inline bool runOperation(Operation& operation, bool inDispatch) {
  ConsoleState& state = console();
  detail::ConsoleBackend* backend = state.backend.get();
  if (backend == nullptr)
    return runFirst(state, operation, inDispatch);
  return runOn<false>(state, *backend, operation, inDispatch);
}

/// Runs one console operation for the calling thread with the output locked: a dispatch on
/// this thread holds the lock already.
template <typename Operation> bool withConsoleLocked(Operation&& operation) {
  if (detail::dispatchingHere())
    return runOperation(operation, true);
  const std::lock_guard<detail::SpinThenSleepLock> lock(detail::outputLock());
  return runOperation(operation, false);
}

/// Writes the text; in the process's first operation its leading row break is the first row
/// break of the process.
template <typename First> void writeText(detail::ConsoleBackend& backend, std::wstring_view text, First) {
  if constexpr (First::value) {
    if (!text.empty() && text.front() == L'\n') {
      backend.writeFirstRowBreak();
      text.remove_prefix(1);
    }
  }
  backend.write(text);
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
    detail::ConsoleBackend* backend = console().backend.get();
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
  if (currentDispatch.consoleCalled) {
    ConsoleBackend& backend = *console().backend;
    backend.flush();
    backend.endEvent();
    currentDispatch.consoleCalled = false;
  }
  currentDispatch.thread.store(0, std::memory_order_relaxed);
}

} // namespace detail

void Console::output(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  withConsoleLocked([format, &args](ConsoleState& state, detail::ConsoleBackend& backend, bool&, auto first) {
    if (const wchar_t* text = detail::unformattedText(format, args)) {
      writeText(backend, text, first);
      return true;
    }
    detail::MessageBuffer buffer(&state.spare);
    writeText(backend, detail::formatWide(buffer, format, args), first);
    return true;
  });
  va_end(args);
}

bool Console::setTextAttribute(unsigned long attribute) {
  return withConsoleLocked([attribute](ConsoleState& state, detail::ConsoleBackend& backend, bool& endsColouredRun, auto) {
    endsColouredRun = detail::showsDefaultColours(attribute) && !detail::showsDefaultColours(state.attribute);
    state.attribute = attribute;
    return backend.setTextAttribute(attribute);
  });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return withConsoleLocked([&info](ConsoleState&, detail::ConsoleBackend& backend, bool&, auto) {
    return backend.getScreenBufferInfo(info);
  });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return withConsoleLocked([&position](ConsoleState&, detail::ConsoleBackend& backend, bool&, auto) {
    return backend.setCursorPosition(position);
  });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
