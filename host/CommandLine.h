#ifndef NUV_HOST_COMMANDLINE_H
#define NUV_HOST_COMMANDLINE_H

#include "Event.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nuv_host {

/// What "run" asks for: log a message, run a command, log how it went.
struct RunOptions {
  Level level = Level::Info;
  /// Show the command's output also when it succeeds.
  bool showOutput = false;
  std::string message;
  /// The program and its arguments, as given.
  std::vector<std::string> command;
};

/// What the command line asks the host to do.
struct HostOptions {
  /// The modules named with --module, in order and as given; empty for the default one.
  std::vector<std::string> modulePaths;
  /// The file to read events from; empty for standard input.
  std::string inputPath;
  bool demo = false;
  bool keepLoaded = false;
  bool help = false;
  bool version = false;
  std::optional<RunOptions> run;
};

/// A command line the host cannot run.
struct UsageError {
  std::string message; ///< One line, e.g. `unknown option "--x"`.
};

/// Reads the arguments (UTF-8, without the program's name). "--help" and "--version" end
/// the reading: the arguments after them are not looked at. Any other argument starting with
/// "-" that is no option is an error; the argument after "--module" is its path, whatever it
/// looks like. The first argument that is no option may be "run", which takes the rest:
/// its options, MESSAGE, "--" and the command.
std::variant<HostOptions, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

/// The text --help prints: the options, "run", the input grammar and the exit statuses.
const char* usageText();

/// The text --version prints.
std::string versionText();

} // namespace nuv_host

#endif
