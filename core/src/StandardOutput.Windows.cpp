#include "ColourEnvironment.h"
#include "ConsoleBackend.h"
#include "RowAtStart.h"
#include "StreamConsole.h"
#include "WindowsConsole.Windows.h"

#include <new>
#include <windows.h>

namespace nuv::detail {

/// A console is driven through the console API, in colour unless NO_COLOR asks for none;
/// redirected output is the same text as on Linux, with colour sequences only when
/// FORCE_COLOR asks for them. TERM means nothing to Windows and is not looked at. Standard
/// output is asked for once: the backend keeps writing where it was when it was made.
std::unique_ptr<ConsoleBackend> makeStandardOutputConsole() {
  const HANDLE standardOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  const ColourRequest colours = colourRequest();
  DWORD mode = 0;
  if (GetConsoleMode(standardOutput, &mode))
    return std::unique_ptr<ConsoleBackend>(
        new (std::nothrow) WindowsConsole(standardOutput, colours != ColourRequest::Nowhere));
  return std::unique_ptr<ConsoleBackend>(new (std::nothrow) StreamConsole(
      OutputFile(standardOutput), colours == ColourRequest::Everywhere, rowAtStartOf(standardOutput)));
}

} // namespace nuv::detail
