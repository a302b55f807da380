#include "../ConsoleBackend.h"
#include "../StreamConsole.h"
#include "TerminalConsole.h"

#include <cstdlib>
#include <new>
#include <unistd.h>

namespace nuv::detail {

namespace {
/// NO_COLOR set to anything but the empty string asks for text without colours.
bool coloursWanted() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor == nullptr || *noColor == '\0';
}
} // namespace

std::unique_ptr<ConsoleBackend> makeStandardOutputConsole() {
  const OutputFile standardOutput(STDOUT_FILENO);
  if (::isatty(STDOUT_FILENO))
    return std::unique_ptr<ConsoleBackend>(new (std::nothrow) TerminalConsole(standardOutput, coloursWanted()));
  return std::unique_ptr<ConsoleBackend>(new (std::nothrow) StreamConsole(standardOutput));
}

} // namespace nuv::detail
