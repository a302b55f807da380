#ifndef NUV_HOST_HOST_H
#define NUV_HOST_HOST_H

#include <string>
#include <vector>

namespace nuv_host {

/// The exit statuses of the host.
enum ExitStatus : int {
  everyLineGood = 0,
  linesRejected = 1,
  /// A usage error, an input file that cannot be read, a module that would not load or
  /// unload, or standard output closed or gone.
  hostFailure = 2,
};

/// Runs the host on its arguments (UTF-8, without the program's name) and returns the exit
/// status: loads the modules, replays the events through the log, unloads the modules.
int runHost(const std::vector<std::string>& arguments);

} // namespace nuv_host

#endif
