/*
 * Joins arguments into one line, holding back each run of backslashes in a quoted argument until
 * what follows settles how many to write.
 */
#include "WindowsCommandLine.h"

namespace nuv_host {

namespace {

bool needsQuotes(const std::string& argument) {
  // Unquoted, an empty argument would vanish from the line.
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

void appendArgument(std::string& commandLine, const std::string& argument) {
  if (!needsQuotes(argument)) {
    commandLine += argument;
    return;
  }
  commandLine += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each is doubled, and one more escapes it.
    commandLine.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    commandLine += c;
  }
  commandLine.append(backslashes * 2, '\\');
  commandLine += '"';
}

} // namespace

std::string windowsCommandLine(const std::vector<std::string>& arguments) {
  std::string commandLine;
  for (const std::string& argument : arguments) {
    // Even an empty argument adds two quotes, so the line is empty only before the first.
    if (!commandLine.empty())
      commandLine += ' ';
    appendArgument(commandLine, argument);
  }
  return commandLine;
}

} // namespace nuv_host
