#ifndef NUV_PLATFORM_PROGRAMENTRY_H
#define NUV_PLATFORM_PROGRAMENTRY_H

// The entry point of a program that writes text to its standard streams: the platform's own
// (ProgramEntry.Unix.cpp, ProgramEntry.Windows.cpp) takes the command line as the system gives
// it and calls programMain.

#include <string>
#include <vector>

namespace nuv::platform {

/// The program proper, defined by the program: given its arguments in UTF-8, without its own
/// name, returns its exit status. On POSIX a write to a pipe whose reader has gone, or past a
/// file's size limit, fails rather than ending the program, and the program learns how each
/// process it starts ended, whatever its parent left SIGCHLD at.
int programMain(const std::vector<std::string>& arguments);

} // namespace nuv::platform

#endif
