#include "StepReport.h"

#include "ExitStatus.h"
#include "SignalWatch.h"

#include <cstdio>

namespace nuv_host {

namespace {

/// Windows' status words for crashes read best in hex, as the system documents them.
std::string statusText(long code) {
  const auto status = static_cast<unsigned long>(code);
  if (status <= 255)
    return std::to_string(status);
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%08lX", status);
  return std::to_string(status) + " (" + hex + ")";
}

std::string signalText(long signal) {
  return "signal " + std::to_string(signal) + " (" + nuv::platform::signalName(static_cast<int>(signal)) + ")";
}

/// How the command's own end reads, where the host did not step in.
StepReport reportOfCommand(const CommandEnd& command, const std::string& program) {
  switch (command.kind) {
  case CommandEnd::Kind::Exited:
    if (command.code == 0)
      return {true, commandSucceeded, ""};
    return {false, static_cast<int>(command.code), program + " exited with status " + statusText(command.code)};
  case CommandEnd::Kind::Signalled:
    return {false, signalledStatus(command.code), program + " was ended by " + signalText(command.code)};
  case CommandEnd::Kind::NotFound:
    return {false, notFoundStatus, program + ": command not found"};
  case CommandEnd::Kind::CannotRun:
    return {false, cannotRunStatus, "cannot run " + program + ": " + command.reason};
  case CommandEnd::Kind::Refused:
    break;
  }
  return {false, hostFailure, "cannot run " + program + ": " + command.reason};
}

} // namespace

StepReport reportOf(const StepEnd& end, const std::string& program, const std::string& timeLimit) {
  switch (end.intervention) {
  case Intervention::None:
    break;
  case Intervention::Interrupted:
    // Cut short all the same, whatever the command made of the interrupt.
    if (end.command.kind == CommandEnd::Kind::Exited && end.command.code == 0)
      return {false, static_cast<int>(nuv::platform::interruptedExitStatus()),
              program + " exited with status 0 after an interrupt"};
    break;
  case Intervention::TimedOut:
    return {false, timedOutStatus, program + " timed out after " + timeLimit};
  case Intervention::HostSignalled:
    return {false, signalledStatus(end.hostSignal), program + " was stopped: the host got " + signalText(end.hostSignal)};
  case Intervention::OutputGone:
    // Standard output failing says it all.
    return {false, hostFailure, ""};
  }
  return reportOfCommand(end.command, program);
}

} // namespace nuv_host
