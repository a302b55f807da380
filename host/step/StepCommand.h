#ifndef NUV_HOST_STEPCOMMAND_H
#define NUV_HOST_STEPCOMMAND_H

#include "ChildProcess.h"

#include <chrono>

namespace nuv_host {

/// The step's command as its wait drives it: the running child (ChildCommand.h), or a fake of
/// the tests'.
class StepCommand {
public:
  virtual ~StepCommand() = default;

  /// Waits at most `longest` for something to happen to the command or the host.
  virtual nuv::platform::ChildActivity wait(std::chrono::milliseconds longest) = 0;
  /// Passes a signal that reached the host on to the command.
  virtual void passOn(int signal) = 0;
  /// Asks every process of the command to end.
  virtual void askToEnd() = 0;
  /// Ends every process of the command at once.
  virtual void endAll() = 0;
  /// Some process of the command, itself or one it started, is still there.
  virtual bool anyProcessLeft() const = 0;
  /// How the command itself ended, once wait has said it has.
  virtual nuv::platform::ProcessExit exit() const = 0;
};

/// What the step shows while its command runs, and what it learns of the host's output: the
/// host's (RunMode.cpp), or a fake of the tests'.
class StepView {
public:
  virtual ~StepView() = default;

  /// The running indicator is drawn: it is worth waking for.
  virtual bool redrawsWhileRunning() const = 0;
  /// Shows how long the command has run so far.
  virtual void showRunning() = 0;
  /// Whether standard output has gone, told also that the wait saw its reader go (`hungUp`).
  virtual bool outputGone(bool hungUp) = 0;
};

} // namespace nuv_host

#endif
