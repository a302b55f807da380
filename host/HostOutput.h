#ifndef NUV_HOST_HOSTOUTPUT_H
#define NUV_HOST_HOSTOUTPUT_H

#include "Event.h"

#include <string>
#include <vector>

namespace nuv_host {

/// What the host shows: events through the framework's log on standard output, and its own
/// reports on standard error.
///
/// When both streams are one terminal, a report written while a message's row is open would
/// land inside that row and move the next tag. Such a report waits: when the next message
/// starts, or the host ends, the open row is ended, the reports stand on rows of their own,
/// and the next message's own leading break ends their last row. A result that comes after
/// a report thus still lands beside its message.
class HostOutput {
public:
  explicit HostOutput(bool sharedTerminal) : reportsShareTheTerminal(sharedTerminal) {}

  /// Hands the event to the log, a message's text as the argument of "%s", never as the
  /// format, so that "%" in it is shown as it is. False once a write to standard output has
  /// failed: the cause is reported, once, and nothing more is handed to the log.
  bool log(const Event& event);
  bool logMessage(Level level, const wchar_t* text);

  /// Reports one line on standard error after "nuv_host: ", every byte of it that could
  /// drive a terminal escaped.
  void report(const std::string& message);

  /// Ends the row the log left open, after the reports still waiting. Reports from here on
  /// are shown at once.
  void end();

  /// A write to standard output failed.
  bool outputFailed() const { return outputFailure; }
  /// A report could not be written to standard error.
  bool reportLost() const { return reportFailure; }

private:
  /// Shows the reports waiting, each on a row of its own, the last row left open.
  void showWaitingReports();
  /// Checks what the log wrote; false, with the cause reported, when a write failed.
  bool outputWorks();
  void write(const std::string& text);

  const bool reportsShareTheTerminal;
  bool logged = false;
  bool ended = false;
  bool outputFailure = false;
  bool reportFailure = false;
  std::vector<std::string> waiting;
};

} // namespace nuv_host

#endif
