/*
 * Turns the argument list into either a filled HostOptions or the first UsageError met, and holds
 * the help and version texts. One reader walks the list once with a shared position, and its
 * helpers take further arguments from that same position as they need them. A helper returns
 * nothing to let the reading go on, or an error that ends it. Rules between two options are
 * checked after the walk, since the options may come in either order.
 */
#include "CommandLine.h"

namespace nuv_host {

namespace {

// A raw string: its line breaks and indentation are printed as they stand here. The options it
// lists are matched in readNext and readRunArgument, so a change there needs one here.
constexpr char usage[] = R"(Usage: nuv_host [--module PATH]... [--keep-loaded] [FILE]
       nuv_host [--module PATH]... [--keep-loaded] --demo
       nuv_host [--module PATH]... [--keep-loaded] run [--show-output]
                [--level error|warning|info|debug] MESSAGE -- COMMAND [ARG]...
       nuv_host --help | --version

Loads plug-in modules and replays log events through the framework's log, from
FILE or, without one, from standard input. Without --module it loads
nuv_ConsoleLog (nuv_ConsoleLog_d in a Debug build) from its own folder, which
writes each message on a row of its own and each result as a tag. Steps of a
script compose: a run adds no empty row before its first message where the row
is ended already, and ends its last row when it exits.

Options:
  --module PATH  load the module at PATH instead; repeat it to load several, in
                 order. A relative PATH is taken from the current directory,
                 never searched for.
  --demo         replay a built-in sequence instead of reading: every level, a
                 tag beside a short message, a tag on the row after a long one,
                 and a failure.
  --keep-loaded  end with the modules still loaded; the platform detaches them
                 at exit.
  --help         print this help and exit.
  --version      print the host's version and exit.

Running a command, for scripts: "run" logs MESSAGE (at info, or at the --level
given), runs COMMAND with its arguments, standard input passed on and standard
output and standard error captured together in the order written, then logs
"result ok" when the command exits with status 0 and "result fail" otherwise.
After a failure, or always with --show-output, each line the command wrote
follows as a debug message, shown safely. The host exits with the command's
status: 128+N when signal N ended it, 127 when it is not found, 126 when it
cannot be run, each with a line on standard error. An interrupt (Ctrl-C) goes
to the command; the host waits for it to end and shows the failure, also when
the command then exits with 0 (the host then exits as an interrupted command
does: 130). An input file named "run" is given as ./run.

Input, one event a line:
  error TEXT  warning TEXT  info TEXT  debug TEXT  result ok  result fail
The event word starts the line, in lower case, and ends at the first space or
tab. That one space or tab is dropped and the rest of the line, exactly as it
stands, is the text; a word with no text logs an empty message. "result" takes
exactly "ok" or "fail". Lines that are empty or hold only spaces and tabs, and
lines starting with "#", are skipped. A trailing carriage return is dropped,
and so is a UTF-8 byte order mark at the very start. Text is UTF-8; invalid
sequences become U+FFFD. A line with an unknown word, a missing or invalid
result word, white space before its word or a NUL character is reported on
standard error with its line number and skipped, and so is a line too long to
hold in memory (over 256 MiB, or more than memory allows), with its length. A
line is reported once it has ended: on an endless one, such as /dev/zero gives,
the host reads on in little memory until interrupted.

When standard error goes where standard output goes (one terminal, one file,
one pipe), the host's reports wait until the message row in progress is done,
then stand on rows of their own.

Colour: a terminal gets colours and cursor moves; a file or a pipe gets plain
text, the tags padded with spaces. NO_COLOR set and not empty turns colours off
everywhere. FORCE_COLOR or CLICOLOR_FORCE set and neither empty nor 0 turns
them on in files and pipes too, as colour sequences only. NO_COLOR wins over
both. On Linux, a terminal whose TERM is unset, empty or "dumb" gets what a
file gets.

Exit status: 0 when every line was good, 1 when a line was rejected, 2 for a
usage error, an input file that cannot be read, a module that would not load or
unload, or standard output or standard error refusing what was written (the
host stops at the first failed write, naming the cause). With "run", the
command's status as told above, or 2 when it succeeded but its outcome could
not be shown. When standard output is a pipe whose reader has gone, the host
ends quietly with 141 (1 on Windows), the status of a writer SIGPIPE ended.
)";

/// Reads the arguments, in order, into the options.
class ArgumentReader {
public:
  explicit ArgumentReader(const std::vector<std::string>& commandLine) : arguments(commandLine) {}

  std::variant<HostOptions, UsageError> read() {
    // Checked before each argument, so "--help --bogus" gives the help, while "--bogus --help"
    // stops at the unknown option.
    while (next < arguments.size() && !endsReading()) {
      if (std::optional<UsageError> error = readNext())
        return *error;
    }
    // Leaves before the checks below, so "--demo events.log --help" still gives the help and no
    // error.
    if (endsReading())
      return options;
    if (options.demo && !options.inputPath.empty())
      return UsageError{"--demo reads no input file, yet \"" + options.inputPath + "\" was named"};
    if (options.demo && options.run)
      return UsageError{"--demo and run cannot go together"};
    return options;
  }

private:
  // Set by readNext, or by readRun for a "--help" or "--version" that stands before run's "--".
  bool endsReading() const { return options.help || options.version; }

  /// Takes in the next argument, and the path after it for --module.
  std::optional<UsageError> readNext() {
    // The position moves on before the argument is looked at, so readModulePath and readRun start
    // at the one after it.
    const std::string& argument = arguments[next++];
    // The order of the tests matters. "run" counts only while no input file is named: in
    // "events.log run" it is a second file, and an error. An empty argument passes the test for
    // "-" and is refused by readInputPath; a lone "-" is an unknown option.
    if (argument == "--help")
      options.help = true;
    else if (argument == "--version")
      options.version = true;
    else if (argument == "--demo")
      options.demo = true;
    else if (argument == "--keep-loaded")
      options.keepLoaded = true;
    else if (argument == "--module")
      return readModulePath();
    else if (!argument.empty() && argument.front() == '-')
      return UsageError{"unknown option \"" + argument + "\""};
    else if (argument == "run" && options.inputPath.empty())
      return readRun();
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
    // An empty inputPath stands for standard input and, in the next test, for no file named yet,
    // so an empty name must not get through.
    if (path.empty())
      return UsageError{"the input file's name is empty"};
    if (!options.inputPath.empty())
      return UsageError{"one input file at most, yet both \"" + options.inputPath + "\" and \"" + path +
                        "\" were named"};
    options.inputPath = path;
    return std::nullopt;
  }

  /// Takes every argument that is left: run's options, MESSAGE, "--" and the command.
  std::optional<UsageError> readRun() {
    // Filled here and moved into the options only once the command is complete, so that an error
    // or "--help" on the way leaves options.run unset.
    RunOptions run;
    // Optional, to tell a message not yet given from an empty one: run "" -- COMMAND logs an empty
    // message.
    std::optional<std::string> message;
    while (next < arguments.size()) {
      const std::string& argument = arguments[next++];
      // Tested ahead of MESSAGE, so "run hi --help" gives the help rather than complaining of a
      // second message. After "--" these words belong to the command.
      if (argument == "--help" || argument == "--version") {
        options.help = argument == "--help";
        options.version = argument == "--version";
        return std::nullopt;
      }
      // The first "--" is the divider; a later one goes to the command, as in "run hi -- git log
      // -- file".
      if (argument == "--") {
        if (!message)
          return UsageError{"run needs a MESSAGE before \"--\""};
        // Ensures that the command holds at least the program's name, which prepareStart takes
        // with front() unchecked.
        if (next == arguments.size())
          return UsageError{"run needs a command after \"--\""};
        run.message = *message;
        run.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
        // Ends the loop in read(), which would otherwise take the command's arguments for the
        // host's own.
        next = arguments.size();
        options.run = std::move(run);
        return std::nullopt;
      }
      if (std::optional<UsageError> error = readRunArgument(argument, run, message))
        return error;
    }
    // Reached only when the arguments ran out before a "--".
    return UsageError{message ? "run needs \"--\" and a command after MESSAGE" : "run needs a MESSAGE, \"--\" and a command"};
  }

  /// An option of run, or its MESSAGE. Before MESSAGE, an argument starting with "--" is an
  /// option; any other is the message, so that a message may start with a single "-".
  std::optional<UsageError> readRunArgument(const std::string& argument, RunOptions& run,
                                            std::optional<std::string>& message) {
    // Comes first, so run's options must stand before MESSAGE: "run hi --show-output -- x" is
    // refused.
    if (message)
      return UsageError{"run takes one MESSAGE before \"--\", yet both \"" + *message + "\" and \"" + argument +
                        "\" were named"};
    if (argument == "--show-output") {
      run.showOutput = true;
    } else if (argument == "--level") {
      // The value is only looked at here, after the bounds check; a missing level and an unknown
      // one end in the same error. When --level is repeated, the last one holds.
      const std::optional<Level> level = next < arguments.size() ? levelNamed(arguments[next]) : std::nullopt;
      if (!level)
        return UsageError{"--level needs one of error, warning, info or debug"};
      run.level = *level;
      // Steps over the level's name, which readRun would otherwise take for MESSAGE.
      ++next;
    } else if (argument.rfind("--", 0) == 0) {
      return UsageError{"unknown option \"" + argument + "\" for run"};
    } else {
      message = argument;
    }
    return std::nullopt;
  }

  // A reference, so the caller's list must outlive the reader; parseCommandLine uses the reader up
  // within one expression.
  const std::vector<std::string>& arguments;
  // Index of the first argument not yet taken; equal to the size when none is left.
  std::size_t next = 0;
  HostOptions options;
};

} // namespace

std::variant<HostOptions, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
  return ArgumentReader(arguments).read();
}

const char* usageText() { return usage; }

// The literals are joined at compile time, so NUV_VERSION must be a string literal.
std::string versionText() { return "nuv_host " NUV_VERSION "\n"; }

} // namespace nuv_host
