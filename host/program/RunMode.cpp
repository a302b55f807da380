#include "RunMode.h"

#include "ChildCommand.h"
#include "ExitStatus.h"
#include "OutputCodePage.h"
#include "OutputSpool.h"
#include "StepProgress.h"
#include "StepReport.h"
#include "StepWait.h"
#include "SystemMessage.h"
#include "TerminalRows.h"
#include "TextLines.h"
#include "unicode/Utf8.h"

#include <string>
#include <utility>

namespace nuv_host {

namespace {

using nuv::platform::ChildProcess;
using nuv::platform::StartFailure;

/// The step's progress on the message's row, and the host's output, as the wait sees them.
class HostStepView final : public StepView {
public:
  HostStepView(StepProgress& stepProgress, HostOutput& hostOutput) : progress(stepProgress), output(hostOutput) {}

  bool redrawsWhileRunning() const override { return progress.drawsIndicator(); }
  void showRunning() override { progress.show(); }
  bool outputGone(bool hungUp) override { return output.outputGone(hungUp); }

private:
  StepProgress& progress;
  HostOutput& output;
};

CommandEnd commandEndOf(const StartFailure& failure) {
  switch (failure.kind) {
  case StartFailure::Kind::NotFound:
    return {CommandEnd::Kind::NotFound, 0, failure.reason};
  case StartFailure::Kind::CannotRun:
    return {CommandEnd::Kind::CannotRun, 0, failure.reason};
  case StartFailure::Kind::Refused:
    break;
  }
  return {CommandEnd::Kind::Refused, 0, failure.reason};
}

/// Starts the command and waits for the step to end, showing its progress meanwhile.
StepEnd runCommand(const RunMode& run, OutputSpool& spool, HostOutput& output, StepProgress& progress,
                   nuv::platform::SignalWatch& signals) {
  std::variant<ChildProcess, StartFailure> started = ChildProcess::start(run.command);
  StepEnd step;
  if (const auto* failed = std::get_if<StartFailure>(&started)) {
    step.command = commandEndOf(*failed);
  } else {
    ChildCommand command(std::move(std::get<ChildProcess>(started)), signals, spool);
    HostStepView view(progress, output);
    step = waitForStep(command, view, &WaitClock::now, run.timeLimit);
  }
  progress.commandEnded();
  return step;
}

/// Whether a signal reached the host while the command ran.
bool hostSignalled(const StepEnd& step) {
  return step.intervention == Intervention::Interrupted || step.hostSignal != 0;
}

/// Takes in a signal that reached the host after the command ended, while the step waited for
/// its row, as one that comes while the command's last output is still read (StepWait.h).
void takeInLateSignal(StepEnd& step, int signal) {
  if (signal == 0)
    return;
  if (nuv::platform::isInterrupt(signal)) {
    if (step.intervention == Intervention::None)
      step.intervention = Intervention::Interrupted;
    return;
  }
  step.hostSignal = signal;
  if (step.intervention != Intervention::TimedOut)
    step.intervention = Intervention::HostSignalled;
}

/// Runs the command, then, where the step has not had the output's row from the start, waits
/// for it: a signal that reaches the host leaves the row the time a command gets to end.
StepEnd runToTheRow(const RunMode& run, OutputSpool& spool, HostOutput& output, StepProgress& progress,
                    bool rowFromTheStart) {
  // Watched from before the command starts until the row is the step's, so that none is lost
  // or acted on meanwhile.
  nuv::platform::SignalWatch signals;
  StepEnd step = runCommand(run, spool, output, progress, signals);
  if (!rowFromTheStart)
    takeInLateSignal(step, output.waitForRow(signals, endingGrace, hostSignalled(step)));
  return step;
}

/// Logs each row a terminal would have shown for the lines as a debug message; false once
/// output failed.
bool showLines(const std::string& program, ByteSource bytes, HostOutput& output) {
  LineReader lines(std::move(bytes));
  TerminalRows rows([&output](std::wstring row) { return output.logMessage(Level::Debug, row.c_str()); });
  const long readError = readTextLines(lines, nuv::platform::outputCodePageDecoder(),
                                       [&rows](std::wstring text, bool endsLine) { return rows.add(std::move(text), endsLine); });
  const bool shown = rows.finish();
  if (readError != 0)
    output.report("cannot read back the output of " + program + ": " + nuv::platform::systemMessage(readError));
  return shown;
}

/// Logs what the spool kept of the command's output, one debug message a line, and what it
/// left out between its start and its end; false once output failed.
bool showOutput(const std::string& program, OutputSpool& spool, HostOutput& output) {
  OutputSpool::ReadBack kept = spool.readBack();
  if (!showLines(program, std::move(kept.start), output))
    return false;
  if (kept.leftOut.bytes > 0) {
    const std::string leftOut = "... " + std::to_string(kept.leftOut.lines) + " lines (" +
                                std::to_string(kept.leftOut.bytes) + " bytes) left out ...";
    if (!output.logMessage(Level::Debug, nuv::unicode::wideFromUtf8(leftOut).c_str()))
      return false;
  }
  return showLines(program, std::move(kept.end), output);
}

} // namespace

int runStep(const RunMode& run, HostOutput& output, bool forTheModule) {
  const std::string& program = run.command.front();
  OutputSpool spool(run.keptOutput);
  if (!spool.isOpen()) {
    output.report("cannot make a file to keep the output of " + program + " in: " + spool.reason());
    return hostFailure;
  }
  const std::wstring message = nuv::unicode::wideFromUtf8(run.message);
  // Where another process holds the output's row, the command runs all the same, and the step
  // shows its whole row once the row is its own.
  const bool rowFromTheStart = output.takeRowIfFree();
  // A message that cannot be shown is a step nobody would see: the command is not run.
  if (rowFromTheStart && !output.logMessage(run.level, message.c_str()))
    return hostFailure;
  StepProgress progress(run.showTime, forTheModule && rowFromTheStart);
  const StepEnd step = runToTheRow(run, spool, output, progress, rowFromTheStart);
  const StepReport report = reportOf(step, program, run.timeLimit ? run.timeLimit->shown : "");
  const int statusIfUnshown = report.success ? static_cast<int>(hostFailure) : report.status;
  if (!rowFromTheStart && !output.logMessage(run.level, message.c_str()))
    return statusIfUnshown;
  progress.finish();
  if (!output.log(ResultEvent{report.success}))
    return statusIfUnshown;
  if (spool.firstError() != 0)
    output.report("some output of " + program + " was lost: " + nuv::platform::systemMessage(spool.firstError()));
  if ((!report.success || run.showOutput) && !showOutput(program, spool, output))
    return statusIfUnshown;
  if (step.outputStillHeld)
    output.report("a process that " + program + " started still holds its output; the step ended without it");
  if (!report.line.empty())
    output.report(report.line);
  return report.status;
}

} // namespace nuv_host
