#include "nuv/Console.h"

#include "BriefLock.h"
#include "ConsoleBackend.h"
#include "Gathering.h"
#include "NoDestructor.h"
#include "ThisThread.h"
#include "WideFormat.h"
#include "WriteErrors.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <mutex>

namespace nuv {

namespace {

constexpr unsigned long defaultAttribute = 7;

/// The backend for standard output, chosen at the first console call. The output lock guards
/// all of it.
struct ConsoleState {
  std::unique_ptr<detail::ConsoleBackend> backend = detail::makeStandardOutputConsole();
  unsigned long attribute = defaultAttribute;
  /// Room for formatting long text, kept from one call to the next.
  detail::SpareBlock spare;
};

ConsoleState& console() {
  static detail::NoDestructor<ConsoleState> state;
  return *state;
}

/// The log dispatch under way. Only the dispatching thread changes it, holding the output
/// lock; any thread may ask whether it is that thread.
struct Dispatch {
  std::atomic<std::uintptr_t> thread{0};
  int depth = 0;
  /// A console call was made in it: its event has begun for the backend.
  bool consoleCalled = false;
};
Dispatch dispatch;

detail::BriefLock& sharedOutputLock() {
  static detail::NoDestructor<detail::BriefLock> lock;
  return *lock;
}

bool dispatchingHere() { return dispatch.thread.load(std::memory_order_relaxed) == detail::thisThread(); }

/// The backend, made again should there have been no memory for it before.
detail::ConsoleBackend* backendOf(ConsoleState& state) {
  if (!state.backend)
    state.backend = detail::makeStandardOutputConsole();
  if (!state.backend)
    detail::noteOutOfMemory();
  return state.backend.get();
}

/// Runs one console operation for the calling thread, under the output lock, and hands its
/// output on: at once outside a dispatch; inside one, when the operation says it ends a
/// coloured run, else when the dispatch ends.
template <typename Operation> bool onConsole(Operation&& operation) {
  if (dispatchingHere()) {
    ConsoleState& state = console();
    detail::ConsoleBackend* backend = backendOf(state);
    if (backend == nullptr)
      return false;
    if (!dispatch.consoleCalled) {
      dispatch.consoleCalled = true;
      backend->beginEvent();
    }
    bool endsColouredRun = false;
    const bool ok = operation(state, *backend, endsColouredRun);
    return (!endsColouredRun || backend->flush()) && ok;
  }
  const std::lock_guard<detail::BriefLock> lock(sharedOutputLock());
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

OutputLock::OutputLock() : taken(!dispatchingHere()) {
  if (taken)
    sharedOutputLock().lock();
}

OutputLock::~OutputLock() {
  if (taken)
    sharedOutputLock().unlock();
}

GatheringScope::GatheringScope() {
  if (dispatch.depth++ == 0)
    dispatch.thread.store(detail::thisThread(), std::memory_order_relaxed);
}

GatheringScope::~GatheringScope() {
  if (--dispatch.depth > 0)
    return;
  if (dispatch.consoleCalled) {
    ConsoleBackend& backend = *console().backend;
    backend.flush();
    backend.endEvent();
    dispatch.consoleCalled = false;
  }
  dispatch.thread.store(0, std::memory_order_relaxed);
}

} // namespace detail

void Console::output(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  onConsole([format, &args](ConsoleState& state, detail::ConsoleBackend& backend, bool&) {
    std::wstring_view text;
    if (detail::unformattedText(format, args, text)) {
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
  return onConsole([attribute](ConsoleState& state, detail::ConsoleBackend& backend, bool& endsColouredRun) {
    endsColouredRun = attribute == defaultAttribute && state.attribute != defaultAttribute;
    state.attribute = attribute;
    return backend.setTextAttribute(attribute);
  });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return onConsole([&info](ConsoleState&, detail::ConsoleBackend& backend, bool&) {
    return backend.getScreenBufferInfo(info);
  });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return onConsole([&position](ConsoleState&, detail::ConsoleBackend& backend, bool&) {
    return backend.setCursorPosition(position);
  });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
