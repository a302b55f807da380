#ifndef NUV_HOST_HOST_H
#define NUV_HOST_HOST_H

#include <string>
#include <vector>

namespace nuv_host {

/// Runs the host on its arguments (UTF-8, without the program's name) and returns the exit
/// status (ExitStatus.h): loads the modules, replays the events through the log or runs a
/// command, unloads the modules. Once standard output has lost its reader, the status a shell
/// expects of a writer to a closed pipe, whatever else happened. No exception leaves it.
int runHost(const std::vector<std::string>& arguments);

} // namespace nuv_host

#endif
