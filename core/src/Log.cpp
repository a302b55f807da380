#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include "Gathering.h"
#include "NoDestructor.h"
#include "WideFormat.h"

#include <algorithm>
#include <cstdarg>
#include <mutex>
#include <vector>

namespace nuv {

namespace {

/// The listeners, in the order they were added. One recursive lock serialises dispatch and
/// changes to the list: a listener may log from inside its own operation, and a listener
/// removed while another thread dispatches is removed once that dispatch has ended.
struct Registry {
  std::recursive_mutex mutex;
  std::vector<LogListener*> listeners;
  /// Dispatches under way on the thread holding the lock. While there are any, a removed
  /// listener's entry is cleared rather than erased, so the dispatches' places stay valid.
  int dispatching = 0;
};

Registry& registry() {
  static detail::NoDestructor<Registry> state;
  return *state;
}

void eraseClearedEntries(std::vector<LogListener*>& listeners) {
  listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
}

/// Calls `notify` for each listener present when the dispatch began and not removed since.
template <typename Notify> void dispatch(Notify&& notify) {
  Registry& state = registry();
  const std::lock_guard<std::recursive_mutex> lock(state.mutex);
  struct DispatchScope {
    Registry& state;
    explicit DispatchScope(Registry& state) : state(state) { ++state.dispatching; }
    ~DispatchScope() {
      if (--state.dispatching == 0)
        eraseClearedEntries(state.listeners);
    }
  } scope(state);
  const detail::GatheringScope gathering;
  const std::size_t count = state.listeners.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (LogListener* listener = state.listeners[i])
      notify(*listener);
  }
}

using MessageOperation = void (LogListener::*)(const wchar_t*);

void dispatchMessage(MessageOperation operation, const wchar_t* format, va_list args) {
  detail::MessageBuffer buffer;
  const wchar_t* message = detail::formatWide(buffer, format, args).data();
  dispatch([operation, message](LogListener& listener) { (listener.*operation)(message); });
}

} // namespace

void Log::addListener(LogListener* listener) {
  if (listener == nullptr)
    return;
  Registry& state = registry();
  const std::lock_guard<std::recursive_mutex> lock(state.mutex);
  if (std::find(state.listeners.begin(), state.listeners.end(), listener) == state.listeners.end())
    state.listeners.push_back(listener);
}

void Log::removeListener(LogListener* listener) {
  if (listener == nullptr)
    return;
  Registry& state = registry();
  const std::lock_guard<std::recursive_mutex> lock(state.mutex);
  const auto found = std::find(state.listeners.begin(), state.listeners.end(), listener);
  if (found == state.listeners.end())
    return;
  if (state.dispatching > 0)
    *found = nullptr;
  else
    state.listeners.erase(found);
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
  dispatch([success](LogListener& listener) { listener.onResult(success); });
}

} // namespace nuv
