#ifndef NUV_PLATFORM_PROGRAMSEARCH_H
#define NUV_PLATFORM_PROGRAMSEARCH_H

// The file a command's program names, found as the platform's shells find it:
// ProgramSearch.Unix.cpp, ProgramSearch.Windows.cpp.

#include "ChildProcess.h"

#include <string>
#include <variant>

namespace nuv::platform {

/// The path (UTF-8) of the file that the program's name stands for, or why there is none to
/// run: a name with a folder in it is a path from the current folder, any other is looked for
/// in the folders the platform searches, where a folder of that name is passed over. A path
/// to a folder is CannotRun, "Is a directory"; no file at all, NotFound.
std::variant<std::string, StartFailure> findProgram(const std::string& name);

} // namespace nuv::platform

#endif
