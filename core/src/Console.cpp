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

using detail::ConsoleBackend;

/// The backend for standard output, chosen at the first console call. The output lock guards
/// all of it.
struct ConsoleState {
  std::unique_ptr<ConsoleBackend> backend = detail::makeStandardOutputConsole();
  /// Room for formatting long text, kept from one call to the next.
  detail::SpareBlock spare;
};

/// The attribute last set, by which a coloured run's end is found. The output lock guards it.
unsigned long attributeSet = detail::defaultAttribute;

ConsoleState& console() {
  static detail::NoDestructor<ConsoleState> state;
  return *state;
}

/// The backend, made again should there have been no memory for it before.
ConsoleBackend* backendOf(ConsoleState& state) {
  if (!state.backend)
    state.backend = detail::makeStandardOutputConsole();
  if (!state.backend)
    detail::noteOutOfMemory();
  return state.backend.get();
}

/// The first console call of a dispatch begins the backend's event.
[[gnu::noinline]] ConsoleBackend* beginEvent() {
  ConsoleBackend* backend = backendOf(console());
  if (backend != nullptr) {
    backend->beginEvent();
    detail::currentDispatch.backend = backend;
  }
  return backend;
}

/// The backend for a console call inside a dispatch on this thread, its event begun; null
/// when there is no memory for one.
inline ConsoleBackend* eventBackend() {
  ConsoleBackend* backend = detail::currentDispatch.backend;
  return backend != nullptr ? backend : beginEvent();
}

// The operations, the output lock held. Inside a dispatch the output is written out when an
// operation ends a coloured run, else when the dispatch ends; outside one, at once.

/// A text that needs formatting; out of line, so that the texts given as they are, nearly
/// all, keep a small frame.
[[gnu::noinline]] void writeFormatted(ConsoleBackend& backend, const wchar_t* format, va_list args) {
  detail::MessageBuffer buffer(&console().spare);
  backend.write(detail::formatWide(buffer, format, args));
}

[[gnu::always_inline]] inline void write(ConsoleBackend& backend, const wchar_t* format, va_list args) {
  if (format != nullptr && format[0] == L'\n' && format[1] == L'\0')
    backend.writeLineBreak();
  else if (const std::wstring_view text = detail::unformattedText(format, args); text.data() != nullptr)
    backend.write(text);
  else
    writeFormatted(backend, format, args);
}

/// Sets the attribute; true, in `endsColouredRun`, when it brings the default colours back.
bool setAttribute(ConsoleBackend& backend, unsigned long attribute, bool& endsColouredRun) {
  endsColouredRun = detail::showsDefaultColours(attribute) && !detail::showsDefaultColours(attributeSet);
  attributeSet = attribute;
  return backend.setTextAttribute(attribute);
}

/// Runs an operation for a call made outside a dispatch: with the output locked, written out
/// before it returns. Out of line, so that calls inside a dispatch carry none of it.
template <typename Operation> [[gnu::noinline]] bool runLocked(Operation&& operation) {
  const std::lock_guard<detail::TicketLock> lock(detail::outputLock());
  ConsoleBackend* backend = backendOf(console());
  if (backend == nullptr)
    return false;
  const bool ok = operation(*backend);
  return backend->flush() && ok;
}

[[gnu::noinline]] void outputLocked(const wchar_t* format, va_list args) {
  runLocked([format, args](ConsoleBackend& backend) {
    write(backend, format, args);
    return true;
  });
}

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
  if (!detail::dispatchingHere())
    outputLocked(format, args);
  else if (ConsoleBackend* backend = eventBackend())
    write(*backend, format, args);
  va_end(args);
}

bool Console::setTextAttribute(unsigned long attribute) {
  if (!detail::dispatchingHere())
    return runLocked([attribute](ConsoleBackend& backend) {
      bool endsColouredRun = false;
      return setAttribute(backend, attribute, endsColouredRun);
    });
  ConsoleBackend* backend = eventBackend();
  if (backend == nullptr)
    return false;
  bool endsColouredRun = false;
  const bool ok = setAttribute(*backend, attribute, endsColouredRun);
  return (!endsColouredRun || backend->flush()) && ok;
}

bool Console::getScreenBufferInfo(ConsoleScreenBufferInfo& info) {
  if (!detail::dispatchingHere())
    return runLocked([&info](ConsoleBackend& backend) { return backend.getScreenBufferInfo(info); });
  ConsoleBackend* backend = eventBackend();
  return backend != nullptr && backend->getScreenBufferInfo(info);
}

bool Console::setCursorPosition(const TPoint<long>& position) {
  if (!detail::dispatchingHere())
    return runLocked([&position](ConsoleBackend& backend) { return backend.setCursorPosition(position); });
  ConsoleBackend* backend = eventBackend();
  return backend != nullptr && backend->setCursorPosition(position);
}

long Console::firstWriteError() { return detail::firstWriteError(); }

} // namespace nuv
