#include "../ConsoleBackend.h"
#include "../StreamConsole.h"
#include "WindowsConsole.h"

#include <windows.h>

namespace nuv::detail {

std::unique_ptr<ConsoleBackend> makeStandardOutputConsole() {
  const HANDLE standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(standardOutput, &mode))
    return std::make_unique<WindowsConsole>();
  return std::make_unique<StreamConsole>(OutputFile(standardOutput));
}

} // namespace nuv::detail
