#include "CommandLine.h"

#include <optional>

namespace nuv_host {

namespace {

constexpr char usage[] = R"(Usage: nuv_host [--module PATH]... [--keep-loaded] [FILE]
       nuv_host [--module PATH]... [--keep-loaded] --demo
       nuv_host --help

Loads plug-in modules and replays log events through the framework's log, from FILE or,
without one, from standard input. Without --module it loads nuv_ConsoleLog (nuv_ConsoleLog_d
in a Debug build) from its own folder, which writes each message on a row of its own and
each result as a tag.

Options:
  --module PATH  load the module at PATH instead; repeat it to load several, in order.
                 A relative PATH is taken from the current directory, never searched for.
  --demo         replay a built-in sequence instead of reading: every level, a tag beside
                 a short message, a tag on the row after a long one, and a failure.
  --keep-loaded  end with the modules still loaded; the platform detaches them at exit.
  --help         print this help and exit.

Input, one event a line:
  error TEXT     warning TEXT     info TEXT     debug TEXT     result ok     result fail
The event word starts the line, in lower case, and ends at the first space or tab. That
one space or tab is dropped and the rest of the line, exactly as it stands, is the text; a
word with no text logs an empty message. "result" takes exactly "ok" or "fail". Lines that
are empty or hold only spaces and tabs, and lines starting with "#", are skipped. A trailing
carriage return is dropped, and so is a UTF-8 byte order mark at the very start. Text is
UTF-8; invalid sequences become U+FFFD. A line with an unknown word, a missing or invalid
result word, white space before its word or a NUL character is reported on standard error
with its line number and skipped.

Exit status: 0 when every line was good, 1 when a line was rejected, 2 for a usage error,
an input file that cannot be read, a module that would not load or unload, or standard
output closed or gone.
)";

/// Reads the arguments, in order, into the options.
class ArgumentReader {
public:
  explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments(arguments) {}

  std::variant<HostOptions, UsageError> read() {
    while (next < arguments.size() && !options.help) {
      if (std::optional<UsageError> error = readNext())
        return *error;
    }
    if (options.demo && !options.inputPath.empty())
      return UsageError{"--demo reads no input file, yet \"" + options.inputPath + "\" was named"};
    return options;
  }

private:
  /// Takes in the next argument, and the path after it for --module.
  std::optional<UsageError> readNext() {
    const std::string& argument = arguments[next++];
    if (argument == "--help")
      options.help = true;
    else if (argument == "--demo")
      options.demo = true;
    else if (argument == "--keep-loaded")
      options.keepLoaded = true;
    else if (argument == "--module")
      return readModulePath();
    else if (!argument.empty() && argument.front() == '-')
      return UsageError{"unknown option \"" + argument + "\""};
    else
      return readInputPath(argument);
    return std::nullopt;
  }

  std::optional<UsageError> readModulePath() {
    if (next == arguments.size() || arguments[next].empty())
      return UsageError{"--module needs a path"};
    options.modulePaths.push_back(arguments[next++]);
    return std::nullopt;
  }

  std::optional<UsageError> readInputPath(const std::string& path) {
    if (path.empty())
      return UsageError{"the input file's name is empty"};
    if (!options.inputPath.empty())
      return UsageError{"one input file at most, yet both \"" + options.inputPath + "\" and \"" + path +
                        "\" were named"};
    options.inputPath = path;
    return std::nullopt;
  }

  const std::vector<std::string>& arguments;
  std::size_t next = 0;
  HostOptions options;
};

} // namespace

std::variant<HostOptions, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
  return ArgumentReader(arguments).read();
}

const char* usageText() { return usage; }

} // namespace nuv_host
