#ifndef NUV_HOST_COMMANDLINE_H
#define NUV_HOST_COMMANDLINE_H

#include "Event.h"
#include "StepTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nuv_host {

/// How much of a command's output "run" keeps by default: its first MiB and its last 16.
inline constexpr std::uint64_t defaultKeptOutput = std::uint64_t{17} << 20;

/// Replays the events of a file, or of standard input.
struct ReplayMode {
  std::string inputPath; ///< As given; empty for standard input.
};

/// Replays the built-in sequence (Demo.h).
struct DemoMode {};

/// "run": logs a message, runs a command, logs how it went.
struct RunMode {
  Level level = Level::Info;
  /// Show the command's output also when it succeeds.
  bool showOutput = false;
  std::string message;
  /// The program and its arguments, as given.
  std::vector<std::string> command;
  /// How long the command may run before it is ended; nullopt for as long as it takes.
  std::optional<TimeLimit> timeLimit;
  /// Show on the message's row how long the step took, when it took a second or more.
  bool showTime = true;
  /// The most bytes of the command's output the step keeps to show: its start and its end.
  std::uint64_t keptOutput = defaultKeptOutput;
};

/// Prints the help, loading nothing.
struct HelpMode {};

/// Prints the version, loading nothing.
struct VersionMode {};

/// The one thing the command line asks the host to do.
using Mode = std::variant<ReplayMode, DemoMode, RunMode, HelpMode, VersionMode>;

/// What the command line asks for.
struct HostOptions {
  /// The modules named with --module, in order and as given; empty for the default one.
  std::vector<std::string> modulePaths;
  bool keepLoaded = false;
  Mode mode;
};

/// A command line the host cannot run.
struct UsageError {
  std::string message; ///< One line, e.g. `unknown option "--x"`.
};

/// Reads the arguments (UTF-8, without the program's name). "--help" (or "-h") ends the
/// reading: the arguments after it are not looked at. "--version" is the one argument or an
/// error. Any other argument starting with "-" that is no option is an error; the argument
/// after "--module" is its path, whatever it looks like. Of FILE, "--demo" and "run" one at
/// most chooses the mode, replaying standard input without them; "run" takes the rest: its
/// options, MESSAGE, "--" and the command. An option's value that cannot be read is echoed in
/// its error.
std::variant<HostOptions, UsageError> parseCommandLine(const std::vector<std::string>& arguments);

/// The text --help prints: the options, "run", the input grammar and the exit statuses.
const char* usageText();

/// The text --version prints.
std::string versionText();

} // namespace nuv_host

#endif
