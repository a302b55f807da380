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

/// Runs one console operation for the calling thread with the output locked, and writes its
/// output out: at once outside a dispatch; inside one, when the operation says it ends a
/// coloured run, else when the dispatch ends.
template <typename Operation> bool withConsoleLocked(Operation&& operation) {
  if (detail::dispatchingHere()) {
    ConsoleState& state = console();
    detail::ConsoleBackend* backend = backendOf(state);
    if (backend == nullptr)
      return false;
    if (!detail::currentDispatch.consoleCalled) {
      detail::currentDispatch.consoleCalled = true;
      backend->beginEvent();
    }
    bool endsColouredRun = false;
    const bool ok = operation(state, *backend, endsColouredRun);
    return (!endsColouredRun || backend->flush()) && ok;
  }
  const std::lock_guard<detail::SpinThenSleepLock> lock(detail::outputLock());
  ConsoleState& state = console();
  detail::ConsoleBackend* backend = backendOf(state);
  if (backend == nullptr)
    return false;
  bool endsColouredRun = false;
  const bool ok = operation(state, *backend, endsColouredRun);
  return backend->flush() && ok;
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
