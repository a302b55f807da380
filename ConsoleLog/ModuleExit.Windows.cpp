// The MinGW C runtime gives each DLL an atexit list of its own, run when the DLL is unloaded
// or at process exit while it is loaded.
#include "ModuleExit.h"

#include <cstdlib>

namespace nuv::ConsoleLog {

bool atModuleExit(void (*handler)()) { return std::atexit(handler) == 0; }

} // namespace nuv::ConsoleLog
