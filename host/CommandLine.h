#ifndef NUV_HOST_COMMANDLINE_H
#define NUV_HOST_COMMANDLINE_H

#include <string>
#include <variant>
#include <vector>

namespace nuv_host {

/// What the command line asks the host to do.
struct HostOptions {
  /// The modules named with --module, in order and as given; empty for the default one.
  std::vector<std::string> modulePaths;
  /// The file to read events from; empty for standard input.
  std::string inputPath;
  bool demo = false;
  bool keepLoaded = false;
  bool help = false;
};

/// A command line the host cannot run.
struct UsageError {
  std::string message; ///< One line, e.g. `unknown option "--x"`.
};

/// Reads the arguments (UTF-8, without the program's name). "--help" ends the reading: the
/// arguments after it are not looked at. Any other argument starting with "-" that is no
/// option is an error; the argument after "--module" is its path, whatever it looks like.
std::variant<HostOptions, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

/// The text --help prints: the options, the input grammar and the exit statuses.
const char* usageText();

} // namespace nuv_host

#endif
