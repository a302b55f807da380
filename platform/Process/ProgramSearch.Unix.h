#ifndef NUV_PLATFORM_PROGRAMSEARCH_UNIX_H
#define NUV_PLATFORM_PROGRAMSEARCH_UNIX_H

// What POSIX runs for a file the system cannot run itself.

#include "ProgramSearch.h"

#include <string>
#include <variant>
#include <vector>

namespace nuv::platform {

/// The command that runs the program found, which the system could not run itself ("Exec
/// format error"), with the arguments of `command`: a script without "#!", which /bin/sh runs
/// as execvp has it run. A binary file (an ELF file's start, or a NUL in its first line
/// within its first 128 bytes) is not, as bash and dash refuse it: the failure instead.
std::variant<std::vector<std::string>, StartFailure> shellCommandFor(const std::string& program,
                                                                    const std::vector<std::string>& command);

} // namespace nuv::platform

#endif
