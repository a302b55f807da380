#include "ColourEnvironment.h"
#include "ConsoleBackend.h"
#include "RowAtStart.h"
#include "StreamConsole.h"
#include "TerminalConsole.Unix.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace nuv::detail {

namespace {
/// A terminal named "dumb", or not named at all, is not known to obey escape sequences.
bool terminalTakesSequences() {
  const char* name = std::getenv("TERM");
  return name != nullptr && *name != '\0' && std::strcmp(name, "dumb") != 0;
}
} // namespace

/// A terminal that takes escape sequences gets colour and cursor sequences (no colours when
/// NO_COLOR asks for none); every other output gets the text as a file does, with colour
/// sequences only when FORCE_COLOR asks for them. A terminal that takes none is not known to
/// wrap its rows, so its first row break stays a "\n".
std::unique_ptr<ConsoleBackend> makeStandardOutputConsole() {
  const OutputFile standardOutput(STDOUT_FILENO);
  const ColourRequest colours = colourRequest();
  const bool terminal = ::isatty(STDOUT_FILENO);
  if (terminal && terminalTakesSequences())
    return std::unique_ptr<ConsoleBackend>(
        new (std::nothrow) TerminalConsole(standardOutput, colours != ColourRequest::Nowhere));
  return std::unique_ptr<ConsoleBackend>(new (std::nothrow) StreamConsole(
      standardOutput, colours == ColourRequest::Everywhere,
      terminal ? RowAtStart::MayBeOpen : rowAtStartOf(STDOUT_FILENO)));
}

} // namespace nuv::detail
