#ifndef NUV_HOST_HOST_H
#define NUV_HOST_HOST_H

#include <string>
#include <vector>

namespace nuv_host {

/// The exit statuses of the host; "run" exits with its command's status instead.
enum ExitStatus : int {
  everyLineGood = 0,
  linesRejected = 1,
  /// A usage error, an input file that cannot be read, a module that would not load or
  /// unload, or standard output or standard error refusing what was written.
  hostFailure = 2,
};

/// Runs the host on its arguments (UTF-8, without the program's name) and returns the exit
/// status: loads the modules, replays the events through the log or runs a command, unloads
/// the modules. Once standard output has lost its reader, goneReaderStatus() (HostPlatform.h),
/// whatever else happened. No exception leaves it.
int runHost(const std::vector<std::string>& arguments);

} // namespace nuv_host

#endif
