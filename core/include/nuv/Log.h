#ifndef NUV_LOG_H
#define NUV_LOG_H

#include "nuv/CoreApi.h"

namespace nuv {

class LogListener;

/// The framework's log: hands every message and result to each listener added to it.
///
/// Listeners are called in the order they were added, one event at a time: a listener's run
/// of console calls is never interleaved with another thread's, and console calls from other
/// threads wait until the event has been handed to every listener. A listener may log from
/// inside its own operation.
class NUV_CORE_API Log {
public:
  Log() = delete;

  /// Adds a listener; adding one that is already there does nothing. The log does not own it.
  static void addListener(LogListener* listener);
  /// Once this returns, the listener is never called again.
  static void removeListener(LogListener* listener);

  /// Each formats its message as Console::output does ("%s" takes a const wchar_t*) and
  /// hands it to the listeners. Text from outside goes in through "%s", never as the format.
  static void error(const wchar_t* format, ...);
  static void warning(const wchar_t* format, ...);
  static void info(const wchar_t* format, ...);
  static void debug(const wchar_t* format, ...);
  static void result(bool success);
};

} // namespace nuv

#endif
