#ifndef NUV_LOG_H
#define NUV_LOG_H

#include "nuv/CoreApi.h"

namespace nuv {

class LogListener;

/// The framework's log: gives every message and result to each listener added to it.
///
/// Listeners are called in the order they were added, one event at a time. While an event
/// goes to the listeners, every other thread's log calls, console calls and changes to the
/// listeners wait until the last listener has had it, so the console calls that a listener
/// makes for an event reach the console together, in order. A listener may log from inside
/// its own operation, and that event goes to the listeners at once, within the one under
/// way; it may add and remove listeners too. Between two events other threads' calls may
/// come, and output that reaches standard output other than through the console (printf,
/// another library) is ordered against none of it.
class NUV_CORE_API Log {
public:
  Log() = delete;

  /// Adds a listener; adding one that is already there does nothing. The log does not own it.
  static void addListener(LogListener* listener);
  /// Once this returns, the listener is never called again.
  static void removeListener(LogListener* listener);

  /// Each formats its message as Console::output does ("%s" takes a const wchar_t*) and
  /// gives it to the listeners. Text from outside goes in through "%s", never as the format.
  static void error(const wchar_t* format, ...);
  static void warning(const wchar_t* format, ...);
  static void info(const wchar_t* format, ...);
  static void debug(const wchar_t* format, ...);
  static void result(bool success);
};

} // namespace nuv

#endif
