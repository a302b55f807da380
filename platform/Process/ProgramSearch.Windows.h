#ifndef NUV_PLATFORM_PROGRAMSEARCH_WINDOWS_H
#define NUV_PLATFORM_PROGRAMSEARCH_WINDOWS_H

// How Windows is asked to start a command: the program found, and its command line.

#include "ProgramSearch.h"

#include <string>
#include <variant>
#include <vector>
#include <windows.h>

namespace nuv::platform {

/// What CreateProcessW is given: the program's full path, and its command line.
struct ProgramStart {
  std::wstring program;
  std::wstring commandLine;
};

/// The program the command names (findProgram), and its command line, quoted as the C
/// runtime splits it with the program's name as given; for a batch file (".bat" or ".cmd"),
/// cmd from the system folder and the command line on which it runs the batch file, so that
/// the system never quotes it by the C runtime's rules. The failure instead when there is no
/// such program, or when cmd could not be given the arguments as they are (CmdRefusal).
///
/// findProgram looks for a name without a folder in the host's own folder, the current one,
/// the system's, then each of PATH, as CreateProcess looks. A name whose file name has no
/// extension is tried with ".exe" in every folder, as CreateProcess tries it, then with each
/// extension of PATHEXT in turn, as cmd would.
std::variant<ProgramStart, StartFailure> prepareStart(const std::vector<std::string>& command);

/// Why a program did not start, from the system's error code.
StartFailure failureToStart(DWORD error, const std::string& program);

} // namespace nuv::platform

#endif
