#include "nuv/Console.h"

#include "ConsoleBackend.h"
#include "Gathering.h"
#include "NoDestructor.h"
#include "WideFormat.h"
#include "WriteErrors.h"

#include <cstdarg>
#include <mutex>

namespace nuv {

namespace {

constexpr unsigned long defaultAttribute = 7;

/// The backend for standard output, chosen at the first console call. Each call holds the
/// lock, so that calls from several threads never mix inside the backend.
struct ConsoleState {
  std::mutex mutex;
  std::unique_ptr<detail::ConsoleBackend> backend = detail::makeStandardOutputConsole();
  unsigned long attribute = defaultAttribute;
};

ConsoleState& console() {
  static detail::NoDestructor<ConsoleState> state;
  return *state;
}

/// Log dispatches under way on this thread.
thread_local int dispatches = 0;

/// Hands what the backend holds to the system, unless the thread is dispatching and the
/// run is not over; false when it could not all be written. The lock is held.
bool handOn(ConsoleState& state, bool endsColouredRun = false) {
  if (dispatches > 0 && !endsColouredRun)
    return true;
  return state.backend->flush();
}

/// Runs one backend operation under the lock, and hands its output on.
template <typename Operation> bool onBackend(Operation&& operation) {
  ConsoleState& state = console();
  const std::lock_guard<std::mutex> lock(state.mutex);
  const bool ok = operation(*state.backend);
  return handOn(state) && ok;
}

} // namespace

namespace detail {

GatheringScope::GatheringScope() { ++dispatches; }

GatheringScope::~GatheringScope() {
  if (--dispatches == 0)
    onBackend([](ConsoleBackend&) { return true; });
}

} // namespace detail

void Console::output(const wchar_t* format, ...) {
  detail::MessageBuffer buffer;
  va_list args;
  va_start(args, format);
  const std::wstring_view text = detail::formatWide(buffer, format, args);
  va_end(args);
  onBackend([text](detail::ConsoleBackend& backend) {
    backend.write(text);
    return true;
  });
}

bool Console::setTextAttribute(unsigned long attribute) {
  ConsoleState& state = console();
  const std::lock_guard<std::mutex> lock(state.mutex);
  const bool endsColouredRun = attribute == defaultAttribute && state.attribute != defaultAttribute;
  state.attribute = attribute;
  const bool ok = state.backend->setTextAttribute(attribute);
  return handOn(state, endsColouredRun) && ok;
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return onBackend([&info](detail::ConsoleBackend& backend) { return backend.getScreenBufferInfo(info); });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return onBackend([&position](detail::ConsoleBackend& backend) { return backend.setCursorPosition(position); });
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
