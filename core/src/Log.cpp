#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include "Dispatch.h"
#include "NoDestructor.h"
#include "WideFormat.h"
#include "WriteErrors.h"

#include <algorithm>
#include <cstdarg>
#include <new>
#include <vector>

namespace nuv {

namespace {

/// The listeners, in the order they were added. The output lock serialises dispatch and
/// changes to the list: a listener may log from inside its own operation, and a listener
/// removed while another thread dispatches is removed once that dispatch has ended.
struct Registry {
  std::vector<LogListener*> listeners;
  /// Some entry was cleared; it is erased once the dispatches have ended. While dispatches
  /// are under way on the thread holding the lock, a removed listener's entry is cleared
  /// rather than erased, so the dispatches' places stay valid.
  bool cleared = false;
  /// Room for formatting the outermost dispatch's long messages, kept from one to the next.
  detail::SpareBlock spare;
};

Registry& registry() {
  static detail::NoDestructor<Registry> state;
  return *state;
}

void eraseClearedEntries(Registry& state) {
  state.listeners.erase(std::remove(state.listeners.begin(), state.listeners.end(), nullptr), state.listeners.end());
  state.cleared = false;
}

/// Calls `notify` for each listener present when the dispatch began and not removed since.
/// The output lock is held. Forced inline: hot path, see doc/benchmarks.md.
template <typename Notify> [[gnu::always_inline]] inline void dispatch(Registry& state, Notify&& notify) {
  // Ends after the dispatch's scope, once the outermost has ended too.
  struct ListenersInUse {
    Registry& state;
    ~ListenersInUse() {
      if (state.cleared && detail::currentDispatch.depth == 0)
        eraseClearedEntries(state);
    }
  } inUse{state};
  const detail::DispatchScope dispatchScope;
  const std::size_t count = state.listeners.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (LogListener* listener = state.listeners[i])
      notify(*listener);
  }
}

using MessageOperation = void (LogListener::*)(const wchar_t*);

/// Inlined into each level's operation: each frame that a write made during the dispatch
/// returns through costs time on some systems (hot path: see doc/benchmarks.md).
[[gnu::always_inline]] inline void dispatchMessage(MessageOperation operation, const wchar_t* format, va_list args) {
  const detail::OutputLock lock;
  Registry& state = registry();
  const auto notify = [&state, operation](const wchar_t* message) {
    dispatch(state, [operation, message](LogListener& listener) { (listener.*operation)(message); });
  };
  // The text given with "%s" goes as it is, without a buffer made for it.
  if (detail::kindOf(format) == detail::FormatKind::text) {
    notify(detail::textArgument(args));
    return;
  }
  detail::MessageBuffer buffer(detail::currentDispatch.depth == 0 ? &state.spare : nullptr);
  notify(detail::formatMessage(buffer, format, args));
}

} // namespace

void Log::addListener(LogListener* listener) {
  if (listener == nullptr)
    return;
  const detail::OutputLock lock;
  Registry& state = registry();
  if (std::find(state.listeners.begin(), state.listeners.end(), listener) != state.listeners.end())
    return;
  try {
    state.listeners.push_back(listener);
  } catch (const std::bad_alloc&) {
    // Whatever the listener would have written is lost.
    detail::noteOutOfMemory();
  }
}

void Log::removeListener(LogListener* listener) {
  if (listener == nullptr)
    return;
  const detail::OutputLock lock;
  Registry& state = registry();
  const auto found = std::find(state.listeners.begin(), state.listeners.end(), listener);
  if (found == state.listeners.end())
    return;
  if (detail::currentDispatch.depth > 0) {
    *found = nullptr;
    state.cleared = true;
  } else {
    state.listeners.erase(found);
  }
}

void Log::error(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  dispatchMessage(&LogListener::onError, format, args);
  va_end(args);
}

void Log::warning(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  dispatchMessage(&LogListener::onWarning, format, args);
  va_end(args);
}

void Log::info(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  dispatchMessage(&LogListener::onInfo, format, args);
  va_end(args);
}

void Log::debug(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  dispatchMessage(&LogListener::onDebug, format, args);
  va_end(args);
}

void Log::result(bool success) {
  const detail::OutputLock lock;
  dispatch(registry(), [success](LogListener& listener) { listener.onResult(success); });
}

} // namespace nuv
