/*
 * Chooses the backend by whether GetConsoleMode accepts the handle: it fails for a file or pipe,
 * which then gets StreamConsole. The result is null when allocation fails.
 */
#include "../ConsoleBackend.h"
#include "../StreamConsole.h"
#include "WindowsConsole.h"

#include <new>
#include <windows.h>

namespace nuv::detail {

std::unique_ptr<ConsoleBackend> makeStandardOutputConsole() {
  const HANDLE standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(standardOutput, &mode))
    return std::unique_ptr<ConsoleBackend>(new (std::nothrow) WindowsConsole());
  return std::unique_ptr<ConsoleBackend>(new (std::nothrow) StreamConsole(OutputFile(standardOutput)));
}

} // namespace nuv::detail
