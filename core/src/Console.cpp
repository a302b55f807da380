#include "nuv/Console.h"

#include "ConsoleBackend.h"
#include "NoDestructor.h"
#include "WideFormat.h"

#include <cstdarg>
#include <mutex>

namespace nuv {

namespace {

/// The backend for standard output, chosen at the first console call. Each call holds the
/// lock, so that calls from several threads never mix inside the backend.
struct ConsoleState {
  std::mutex mutex;
  std::unique_ptr<detail::ConsoleBackend> backend = detail::makeStandardOutputConsole();
};

ConsoleState& console() {
  static detail::NoDestructor<ConsoleState> state;
  return *state;
}

/// Runs one backend operation and hands its output to the system before returning.
template <typename Operation> bool onBackend(Operation&& operation) {
  ConsoleState& state = console();
  const std::lock_guard<std::mutex> lock(state.mutex);
  const bool ok = operation(*state.backend);
  return state.backend->flush() && ok;
}

} // namespace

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
  return onBackend([attribute](detail::ConsoleBackend& backend) { return backend.setTextAttribute(attribute); });
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  return onBackend([&info](detail::ConsoleBackend& backend) { return backend.getScreenBufferInfo(info); });
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  return onBackend([&position](detail::ConsoleBackend& backend) { return backend.setCursorPosition(position); });
}

} // namespace nuv
