#ifndef NUV_HOST_HOSTOUTPUT_H
#define NUV_HOST_HOSTOUTPUT_H

#include "Event.h"
#include "StandardOutputLock.h"
#include "StepTime.h"

#include <string>
#include <vector>

namespace nuv_host {

/// What the host shows: events through the framework's log on standard output, and its own
/// reports on standard error.
///
/// When both streams reach one place (a terminal, a file, a pipe), a report written while a
/// message's row is open would land inside that row and move the next tag. Such a report
/// waits: when the next message starts, or the host ends, the open row is ended, the reports
/// stand on rows of their own, and the next message's own leading break ends their last row.
/// A result that comes after a report thus still lands beside its message.
///
/// Other processes may write to the same output at once (steps a script starts with "&"). The
/// host holds the output's row (StandardOutputLock.h) from the first thing it shows there until
/// it ends, and ends the log's last row before it lets go, so that its rows stand together and
/// whole: a message with its tag, a step's time, output and reports. It waits for the row
/// where another process holds it.
class HostOutput {
public:
  /// Where standard error goes, seen from standard output.
  HostOutput();
  /// Ends the row the log left open and lets the other processes at the output.
  ~HostOutput();
  HostOutput(const HostOutput&) = delete;
  HostOutput& operator=(const HostOutput&) = delete;

  /// Takes the output's row unless another process holds it; true once it is the host's.
  bool takeRowIfFree();
  /// Waits for the row before anything is shown, as RowWait.h tells, a signal that the watch
  /// notes leaving it `grace` more to come; from then on the host writes, with the row or
  /// without it. Returns the signal that reached the host meanwhile, or 0.
  int waitForRow(nuv::platform::SignalWatch& signals, milliseconds grace, bool signalledBefore);
  /// The signal that ended a wait for the row, where nothing could be shown without it, or 0.
  int signalBeforeRow() const { return rowSignal; }

  /// Hands the event to the log, a message's text as the argument of "%s", never as the
  /// format, so that "%" in it is shown as it is, once the row is the host's. False once a
  /// write to standard output has failed: the cause is reported, once, and nothing more is
  /// handed to the log; false too when a signal ended the wait for the row (signalBeforeRow).
  bool log(const Event& event);
  bool logMessage(Level level, const wchar_t* text);

  /// Reports one line on standard error after "nuv_host: ", every byte of it that could
  /// drive a terminal escaped; where standard error goes where standard output goes, once the
  /// row is the host's, or a signal ended the wait for it.
  void report(const std::string& message);

  /// Shows the reports still waiting, the row they stand on ended. Reports from here on are
  /// shown at once, each on a row of its own. The row the log left open is ended when the
  /// host's output goes.
  void end();

  /// Writes the host's own text (--help, --version) to standard output: 0, else the error,
  /// whose cause is reported as for the log's text.
  long print(const std::string& text);

  /// Whether standard output can take the log's text now, reporting what keeps it from doing so
  /// with `when` behind it.
  bool standardOutputWorks(const char* when);
  /// Whether standard output has gone: a write to it failed, or its reader went away, which a
  /// wait that saw it says (`hungUp`). Reports nothing.
  bool outputGone(bool hungUp);

  /// A write to standard output failed.
  bool outputFailed() const { return outputFailure; }
  /// Standard output is a pipe whose reader has gone.
  bool readerGone() const { return outputReaderGone; }
  /// A report could not be written to standard error.
  bool reportLost() const { return reportFailure; }

private:
  enum class Row {
    NotAsked,
    Held,
    /// A signal ended the wait for it.
    Missed,
  };

  /// Whether the host may write to the output: the row is its own, waited for where need be,
  /// or a signal ended the wait.
  bool holdRow();
  /// Shows the reports waiting, each on a row of its own, the last row left open.
  void showWaitingReports();
  /// Ends the row the log left open, so that a report after the end stands on its own.
  void endLogRow();
  /// Checks what the log wrote; false, with the cause reported, when a write failed.
  bool outputWorks();
  /// Notes a write to standard output that failed with the system's error code, and reports
  /// its cause, once; a reader that has gone is not reported.
  void outputRefused(long error);
  void write(const std::string& text);

  nuv::platform::StandardOutputLock sharedRow;
  Row row = Row::NotAsked;
  int rowSignal = 0;
  const bool reportsShareTheOutput;
  bool logged = false;
  bool ended = false;
  bool outputFailure = false;
  bool outputReaderGone = false;
  bool reportFailure = false;
  bool readerHungUp = false;
  std::vector<std::string> waiting;
};

} // namespace nuv_host

#endif
