#include "Run.h"

#include "ColourSequences.h"
#include "Command.h"
#include "Host.h"
#include "StepWait.h"
#include "SystemMessage.h"
#include "TextLines.h"
#include "unicode/Utf8.h"

#include <cstdio>
#include <string>
#include <utility>

namespace nuv_host {

namespace {

constexpr int signalStatusBase = 128;
constexpr int notFoundStatus = 127;
constexpr int cannotRunStatus = 126;
/// As `timeout` exits when the command ran out of time.
constexpr int timedOutStatus = 124;

bool succeeded(const CommandOutcome& outcome) {
  return outcome.kind == CommandOutcome::Kind::Exited && outcome.code == 0;
}

int statusOf(const CommandOutcome& outcome) {
  switch (outcome.kind) {
  case CommandOutcome::Kind::Exited:
  case CommandOutcome::Kind::Interrupted:
    return static_cast<int>(outcome.code);
  case CommandOutcome::Kind::Signalled:
  case CommandOutcome::Kind::HostSignalled:
    return signalStatusBase + static_cast<int>(outcome.code);
  case CommandOutcome::Kind::NotFound:
    return notFoundStatus;
  case CommandOutcome::Kind::TimedOut:
    return timedOutStatus;
  case CommandOutcome::Kind::OutputGone:
  case CommandOutcome::Kind::Refused:
    return hostFailure;
  case CommandOutcome::Kind::CannotRun:
    break;
  }
  return cannotRunStatus;
}

/// Windows' status words for crashes read best in hex, as the system documents them.
std::string statusText(long code) {
  const auto status = static_cast<unsigned long>(code);
  if (status <= 255)
    return std::to_string(status);
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%08lX", status);
  return std::to_string(status) + " (" + hex + ")";
}

/// The one line that tells why the command failed; empty when it succeeded, or when the
/// host's standard output failing says it all.
std::string failureReport(const std::string& program, const CommandOutcome& outcome) {
  switch (outcome.kind) {
  case CommandOutcome::Kind::Exited:
    return outcome.code == 0 ? "" : program + " exited with status " + statusText(outcome.code);
  case CommandOutcome::Kind::Signalled:
    return program + " was ended by signal " + std::to_string(outcome.code) + " (" + outcome.reason + ")";
  case CommandOutcome::Kind::NotFound:
    return program + ": command not found";
  case CommandOutcome::Kind::Interrupted:
    return program + " exited with status 0 after an interrupt";
  case CommandOutcome::Kind::TimedOut:
    return program + " timed out after " + outcome.reason;
  case CommandOutcome::Kind::HostSignalled:
    return program + " was stopped: the host got signal " + std::to_string(outcome.code) + " (" + outcome.reason +
           ")";
  case CommandOutcome::Kind::OutputGone:
    return "";
  case CommandOutcome::Kind::Refused:
  case CommandOutcome::Kind::CannotRun:
    break;
  }
  return "cannot run " + program + ": " + outcome.reason;
}

/// Logs each line as a debug message, its colour sequences taken out; false once output
/// failed.
bool showLines(const std::string& program, ByteSource bytes, HostOutput& output) {
  LineReader lines(std::move(bytes));
  bool shown = true;
  const long readError = readTextLines(lines, [&](std::wstring line) {
    removeColourSequences(line);
    shown = output.logMessage(Level::Debug, line.c_str());
    return shown;
  });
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

/// Starts the command and waits for the step to end, showing its progress on the message's
/// row meanwhile and the time it took at the end.
StepEnd runCommand(const RunMode& run, OutputSpool& spool) {
  StepProgress progress(run.showTime);
  const StepClock clock;
  std::variant<std::unique_ptr<CommandProcess>, CommandOutcome> started = CommandProcess::start(run.command);
  StepEnd step;
  if (auto* failed = std::get_if<CommandOutcome>(&started))
    step.outcome = *failed;
  else
    step = waitForStep(*std::get<std::unique_ptr<CommandProcess>>(started), spool, progress, clock, run.timeLimit);
  progress.finish(clock.elapsed());
  return step;
}

} // namespace

int runStep(const RunMode& run, HostOutput& output) {
  const std::string& program = run.command.front();
  OutputSpool spool(run.keptOutput);
  if (!spool.isOpen()) {
    output.report("cannot make a file to keep the output of " + program + " in: " + spool.reason());
    return hostFailure;
  }
  // A message that cannot be shown is a step nobody would see: the command is not run.
  if (!output.logMessage(run.level, nuv::unicode::wideFromUtf8(run.message).c_str()))
    return hostFailure;
  const StepEnd step = runCommand(run, spool);
  const bool success = succeeded(step.outcome);
  const int status = statusOf(step.outcome);
  const int statusIfUnshown = success ? static_cast<int>(hostFailure) : status;
  if (!output.log(ResultEvent{success}))
    return statusIfUnshown;
  if (spool.firstError() != 0)
    output.report("some output of " + program + " was lost: " + nuv::platform::systemMessage(spool.firstError()));
  if ((!success || run.showOutput) && !showOutput(program, spool, output))
    return statusIfUnshown;
  if (step.outputStillHeld)
    output.report("a process that " + program + " started still holds its output; the step ended without it");
  if (!success) {
    if (const std::string report = failureReport(program, step.outcome); !report.empty())
      output.report(report);
  }
  return status;
}

} // namespace nuv_host
