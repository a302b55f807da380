#ifndef NUV_CONSOLELOG_CONSOLELOGLISTENER_H
#define NUV_CONSOLELOG_CONSOLELOGLISTENER_H

#include "nuv/LogListener.h"

namespace nuv::ConsoleLog {

/// Writes what the log hands it to the console: each message on a new row in the colour of
/// its level, each result as a tag from column 56, beside the message when there is room.
/// It keeps nothing between calls and does nothing to keep its console calls together.
class ConsoleLogListener : public LogListener {
public:
  ConsoleLogListener();

  /// Bright red.
  void onError(const wchar_t* message) override;
  /// Yellow.
  void onWarning(const wchar_t* message) override;
  /// Bright white.
  void onInfo(const wchar_t* message) override;
  /// Grey.
  void onDebug(const wchar_t* message) override;
  /// "[  OK  ]" in bright green, or "[ FAIL ]" in bright red followed by a 440 Hz tone of
  /// 200 ms; on the cursor's row when it stands at column 48 or less, else on the next one.
  void onResult(bool success) override;
};

} // namespace nuv::ConsoleLog

#endif
