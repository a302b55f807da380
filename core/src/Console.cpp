#include "nuv/Console.h"

#include "ConsoleAttribute.h"
#include "ConsoleBackend.h"
#include "Dispatch.h"
#include "NoDestructor.h"
#include "WideFormat.h"
#include "WriteErrors.h"

#include <cstdarg>
#include <mutex>

namespace nuv {

namespace {

/// The backend for standard output, chosen at the first console call. The output lock guards
/// all of it.
struct ConsoleState {
  std::unique_ptr<detail::ConsoleBackend> backend = detail::makeStandardOutputConsole();
  unsigned long attribute = detail::defaultAttribute;
  /// Room for formatting long text, kept from one call to the next.
  detail::SpareBlock spare;
};

ConsoleState& console() {
  static detail::NoDestructor<ConsoleState> state;
  return *state;
}

/// The backend, made again should there have been no memory for it before.
detail::ConsoleBackend* backendOf(ConsoleState& state) {
  if (!state.backend)
    state.backend = detail::makeStandardOutputConsole();
  if (!state.backend)
    detail::noteOutOfMemory();
  return state.backend.get();
}

/// Runs one console operation; the output lock is held. Inside a dispatch the first console
/// call begins the backend's event, and the output is written out when the operation ends a
/// coloured run, else when the dispatch ends; outside one it is written out at once. Forced
/// inline into each console call: 81 instructions an event fewer (callgrind, nuv_workload).
template <typename Operation> [[gnu::always_inline]] inline bool runOperation(Operation& operation, bool inDispatch) {
  ConsoleState& state = console();
  detail::ConsoleBackend* backend = backendOf(state);
  if (backend == nullptr)
    return false;
  if (inDispatch && !detail::currentDispatch.consoleCalled) {
    detail::currentDispatch.consoleCalled = true;
    backend->beginEvent();
  }
  bool endsColouredRun = false;
  const bool ok = operation(state, *backend, endsColouredRun);
  const bool writeOutNow = !inDispatch || endsColouredRun;
  return (!writeOutNow || backend->flush()) && ok;
}

/// Runs one console operation for the calling thread with the output locked: a dispatch on
/// this thread holds the lock already.
template <typename Operation> bool withConsoleLocked(Operation&& operation) {
  if (detail::dispatchingHere())
    return runOperation(operation, true);
  const std::lock_guard<detail::SpinThenSleepLock> lock(detail::outputLock());
  return runOperation(operation, false);
}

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
  withConsoleLocked([format, &args](ConsoleState& state, detail::ConsoleBackend& backend, bool&) {
    if (const wchar_t* text = detail::unformattedText(format, args)) {
      backend.write(text);
      return true;
    }
    detail::MessageBuffer buffer(&state.spare);
    backend.write(detail::formatWide(buffer, format, args));
    return true;
  });
  va_end(args);
}

bool Console::setTextAttribute(unsigned long attribute) {
  return withConsoleLocked([attribute](ConsoleState& state, detail::ConsoleBackend& backend, bool& endsColouredRun) {
    endsColouredRun = detail::showsDefaultColours(attribute) && !detail::showsDefaultColours(state.attribute);
    state.attribute = attribute;
    return backend.setTextAttribute(attribute);
  });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return withConsoleLocked([&info](ConsoleState&, detail::ConsoleBackend& backend, bool&) {
    return backend.getScreenBufferInfo(info);
  });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return withConsoleLocked([&position](ConsoleState&, detail::ConsoleBackend& backend, bool&) {
    return backend.setCursorPosition(position);
  });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
