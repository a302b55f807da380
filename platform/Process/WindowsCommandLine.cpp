#include "WindowsCommandLine.h"

#include "unicode/Utf8.h"

#include <cstring>

namespace nuv::platform {

namespace {

bool needsQuotes(const std::string& argument) {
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

/// What cmd would do with a character it cannot be given inside quotes; null for any other.
const char* cmdWouldAct(char c) {
  switch (c) {
  case '%':
    return "would expand the \"%\"";
  case '"':
    return "cannot pass on the double quote";
  case '\n':
  case '\r':
    return "would end the command at the line break";
  default:
    return nullptr;
  }
}

/// Characters that cmd, outside quotes, neither acts on nor splits a batch file's arguments
/// at (it splits at white space, ",", ";" and "="), beside letters and digits.
bool plainForCmd(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("!#$'*+-./:?@[\\]_`{}~", c) != nullptr);
}

bool needsQuotesForCmd(const std::string& argument) {
  for (const char c : argument) {
    if (!plainForCmd(c))
      return true;
  }
  return argument.empty();
}

/// How many UTF-16 code units, which cmd counts, the UTF-8 text is as Windows is given it:
/// one a character, two for one beyond the Basic Multilingual Plane.
std::size_t utf16Length(const std::string& text) {
  std::size_t length = 0;
  const auto count = [&length](char32_t c) { length += c > 0xFFFF ? 2 : 1; };
  unicode::Utf8Decoder decoder;
  decoder.decode(text, count);
  decoder.finish(count);
  return length;
}

} // namespace

std::string windowsCommandLine(const std::vector<std::string>& arguments) {
  std::string commandLine;
  for (const std::string& argument : arguments) {
    if (!commandLine.empty())
      commandLine += ' ';
    appendArgument(commandLine, argument);
  }
  return commandLine;
}

std::variant<std::string, CmdRefusal> cmdCommandLine(const std::string& cmd, const std::vector<std::string>& command) {
  std::string inner;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const std::string& argument = command[i];
    for (const char c : argument) {
      if (const char* action = cmdWouldAct(c))
        return CmdRefusal{std::string("cmd ") + action + " in " +
                          (i == 0 ? std::string("its path") : "argument " + std::to_string(i))};
    }
    const bool quoted = i == 0 || needsQuotesForCmd(argument);
    inner += (i == 0 ? "" : " ") + std::string(quoted ? "\"" : "") + argument + (quoted ? "\"" : "");
  }
  if (const std::size_t length = utf16Length(inner); length > longestCmdCommand)
    return CmdRefusal{"cmd cannot take a command of " + std::to_string(length) + " characters, " +
                      std::to_string(longestCmdCommand) + " at most"};
  return "\"" + cmd + "\" /d /v:off /s /c \"" + inner + "\"";
}

} // namespace nuv::platform
