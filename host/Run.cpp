#include "Run.h"

#include "Command.h"
#include "Host.h"
#include "SystemMessage.h"
#include "TextLines.h"
#include "unicode/Utf8.h"

#include <cstdio>
#include <string>

namespace nuv_host {

namespace {

constexpr int signalStatusBase = 128;
constexpr int notFoundStatus = 127;
constexpr int cannotRunStatus = 126;

bool succeeded(const CommandOutcome& outcome) {
  return outcome.kind == CommandOutcome::Kind::Exited && outcome.code == 0;
}

int statusOf(const CommandOutcome& outcome) {
  switch (outcome.kind) {
  case CommandOutcome::Kind::Exited:
    return static_cast<int>(outcome.code);
  case CommandOutcome::Kind::Signalled:
    return signalStatusBase + static_cast<int>(outcome.code);
  case CommandOutcome::Kind::NotFound:
    return notFoundStatus;
  case CommandOutcome::Kind::Interrupted:
    return static_cast<int>(outcome.code);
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

/// The one line that tells why the command failed; empty when it succeeded.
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
  case CommandOutcome::Kind::Refused:
  case CommandOutcome::Kind::CannotRun:
    break;
  }
  return "cannot run " + program + ": " + outcome.reason;
}

/// Logs each line of the command's output as a debug message; false once output failed.
bool showOutput(const std::string& program, OutputSpool& spool, HostOutput& output) {
  LineReader lines(spool.readBack());
  bool shown = true;
  const long readError = readTextLines(lines, [&](const std::wstring& line) {
    shown = output.logMessage(Level::Debug, line.c_str());
    return shown;
  });
  if (readError != 0)
    output.report("cannot read back the output of " + program + ": " + nuv::platform::systemMessage(readError));
  return shown;
}

} // namespace

int runStep(const RunMode& run, HostOutput& output) {
  const std::string& program = run.command.front();
  OutputSpool spool;
  if (!spool.isOpen()) {
    output.report("cannot make a file to keep the output of " + program + " in: " + spool.reason());
    return hostFailure;
  }
  // A message that cannot be shown is a step nobody would see: the command is not run.
  if (!output.logMessage(run.level, nuv::unicode::wideFromUtf8(run.message).c_str()))
    return hostFailure;
  const CommandOutcome outcome = runCapturingOutput(run.command, spool);
  const bool success = succeeded(outcome);
  const int status = statusOf(outcome);
  const int statusIfUnshown = success ? static_cast<int>(hostFailure) : status;
  if (!output.log(ResultEvent{success}))
    return statusIfUnshown;
  if (spool.firstError() != 0)
    output.report("some output of " + program + " was lost: " + nuv::platform::systemMessage(spool.firstError()));
  if ((!success || run.showOutput) && !showOutput(program, spool, output))
    return statusIfUnshown;
  if (!success)
    output.report(failureReport(program, outcome));
  return status;
}

} // namespace nuv_host
