#ifndef NUV_HOST_RUN_H
#define NUV_HOST_RUN_H

#include "CommandLine.h"
#include "HostOutput.h"

namespace nuv_host {

/// What "run" does: logs the message, runs the command, logs its result and, after a
/// failure or when asked, its output, one debug message a line. Returns the host's exit
/// status: the command's status, 128 + N after signal N, 127 for a command not found, 126
/// for one that cannot be run; 2 when the command could not be tried, or succeeded while
/// its outcome could not be shown.
int runStep(const RunMode& run, HostOutput& output);

} // namespace nuv_host

#endif
