#ifndef NUV_HOST_STEPREPORT_H
#define NUV_HOST_STEPREPORT_H

#include "StepEnd.h"

#include <string>

namespace nuv_host {

/// What a step's end comes to: its tag, the host's exit status, and the one line that says why
/// it failed (empty where there is none to say).
struct StepReport {
  bool success = false;
  int status = 0;
  std::string line;
};

/// The report for the step's end: `program` as the command named it, `timeLimit` the time
/// limit as the command line gave it, in words.
StepReport reportOf(const StepEnd& end, const std::string& program, const std::string& timeLimit);

} // namespace nuv_host

#endif
