#ifndef NUV_HOST_RUNMODE_H
#define NUV_HOST_RUNMODE_H

#include "CommandLine.h"
#include "HostOutput.h"

namespace nuv_host {

/// What "run" does: logs the message, runs the command, logs its result and, after a
/// failure or when asked, its output, one debug message a line, and one line saying why it
/// failed. Returns the host's exit status (StepReport.h). `forTheModule`: the module loaded is
/// the console log module, in whose tag's cells the step may show that it runs.
int runStep(const RunMode& run, HostOutput& output, bool forTheModule);

} // namespace nuv_host

#endif
