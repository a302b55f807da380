/*
 * Turns the arguments into HostOptions, or into the first UsageError met, in one pass from left to
 * right. The reading methods share one index: taking an argument moves it on, while a refused
 * value stays under it so that the error can quote it. Flags, module paths and the mode gather in
 * one options object, whose mode starts as a replay of standard input. The word "run" hands what
 * is left to a loop of its own, which ends at the command. The rule for --version is checked last,
 * as it concerns the whole command line.
 */
#include "CommandLine.h"

#include <optional>
#include <utility>

namespace nuv_host {

namespace {

// The delimiter "usage" is needed: the text itself holds a closing parenthesis followed by a
// double quote, as in the times shown for --no-time, which would end a raw string without a
// delimiter. Options, defaults and limits told here are written by hand, so a change to the
// parsing or to RunMode's defaults has to be made here too.
constexpr char usage[] = R"usage(Usage: nuv_host [--module PATH]... [--keep-loaded] [FILE]
       nuv_host [--module PATH]... [--keep-loaded] --demo
       nuv_host [--module PATH]... [--keep-loaded] run [--show-output]
                [--level error|warning|info|debug] [--timeout DURATION]
                [--no-time] [--keep-output SIZE] MESSAGE -- COMMAND [ARG]...
       nuv_host --help | -h | --version

Loads plug-in modules and replays log events through the framework's log, from
FILE or, without one, from standard input. Without --module it loads
nuv_ConsoleLog (nuv_ConsoleLog_d in a Debug build) from the folder of the
framework's libraries (on Linux ../lib from the host's own folder, on Windows
the host's own folder), which writes each message on a row of its own and each
result as a tag. Steps of a script compose: a run adds no empty row before its
first message where the row is ended already, and ends its last row when it
exits.

Options:
  --module PATH  load the module at PATH instead; repeat it to load several, in
                 order. A relative PATH is taken from the current directory,
                 never searched for.
  --demo         replay a built-in sequence instead of reading: every level, a
                 tag beside a short message, a tag on the row after a long one,
                 and a failure.
  --keep-loaded  end with the modules still loaded; the platform detaches them
                 at exit.
  --help, -h     print this help and exit.
  --version      print the host's version and exit.

Running a command, for scripts: "run" logs MESSAGE (at info, or at the --level
given), runs COMMAND with its arguments, standard input passed on and standard
output and standard error captured together in the order written, then logs
"result ok" when the command exits with status 0 and "result fail" otherwise.
After a failure, or always with --show-output, each line the command wrote
follows as a debug message as a terminal would have shown it, its colours left
out and its carriage returns done, never able to drive one. The host exits with
the command's status: 128+N when signal N ended it, 127 when it is not found,
126 when it cannot be run, each with a line on standard error. An input file
named "run" is given as ./run.

  --show-output       show the output also when the command succeeds.
  --level LEVEL       log MESSAGE at error, warning, info (the default) or
                      debug.
  --timeout DURATION  end the command when it runs longer: a number of seconds,
                      or one followed by s, m or h (90, 90s, 5m, 1.5h); 0 is no
                      limit. Its process group gets SIGTERM, and SIGKILL two
                      seconds later (on Windows its job object is ended), and
                      the host exits with 124.
  --no-time           leave out the time the step took, which a step of a
                      second or more shows behind its message: "(1.3 s)",
                      "(14 s)", "(2 min 05 s)", "(1 h 02 min)".
  --keep-output SIZE  keep at most SIZE bytes of the output to show (17M by
                      default; K, M and G for KiB, MiB and GiB): its first MiB
                      and the rest from its end. The middle is read and left
                      out, a debug line telling how many bytes and lines.

While the command runs on a terminal, or a Windows console, the tag's cells
show that it runs, and from one second on for how long, until the tag takes
them; never in a file or a pipe. An interrupt (Ctrl-C) goes to the command; the
host waits for it to end and shows the failure, also when the command then
exits with 0 (the host then exits as an interrupted command does: 130). SIGTERM,
SIGHUP and SIGQUIT that reach the host (Ctrl-\ is SIGQUIT) go to the command's
process group, which is ended two seconds later if it is still there; the host
exits with 128+N. Once the host's standard output has gone, the command is
ended as for --timeout. Once the command itself has ended, the host reads its
output for a second more at most: a process it started may keep that open,
which the host then tells.

Input, one event a line:
  error TEXT  warning TEXT  info TEXT  debug TEXT  result ok  result fail
The event word starts the line, in lower case, and ends at the first space or
tab. That one space or tab is dropped and the rest of the line, exactly as it
stands, is the text; a word with no text logs an empty message. "result" takes
exactly "ok" or "fail". Lines that are empty or hold only spaces and tabs, and
lines starting with "#", are skipped. A carriage return before the line's end is
dropped, and so is a UTF-8 byte order mark at the very start. Text is UTF-8;
invalid sequences become U+FFFD. A line with an unknown word, a missing or
invalid result word, white space before its word or a NUL character is reported
on standard error with its line number and skipped.

A line longer than 1 MiB (1048576 bytes) is read in pieces of at most that, each
ending between two characters, so that a line of any length takes a few MiB of
memory: a message's line is logged as one message a piece, all at its level. A
NUL in a later piece rejects the rest of the line.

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
)usage";

/// A number of bytes, "K", "M" or "G" behind it for KiB, MiB or GiB; nullopt for anything
/// else, or for more than a file could hold.
std::optional<std::uint64_t> byteSize(const std::string& text) {
  constexpr std::uint64_t largest = std::uint64_t{1} << 62;
  std::uint64_t size = 0;
  std::size_t at = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    size = size * 10 + static_cast<std::uint64_t>(text[at] - '0');
    if (size > largest)
      return std::nullopt;
  }
  const std::string unit = text.substr(at);
  int shift = 0;
  if (unit == "K" || unit == "k")
    shift = 10;
  else if (unit == "M" || unit == "m")
    shift = 20;
  else if (unit == "G" || unit == "g")
    shift = 30;
  else if (!unit.empty())
    return std::nullopt;
  // Without a digit, as in "" or "K", there is no size. The limit is shifted down rather than the
  // size up, so the comparison itself cannot lose high bits. "17M" has size 17 and shift 20: 17 is
  // within 2^42, and the result is 17825792.
  if (at == 0 || size > (largest >> shift))
    return std::nullopt;
  return size << shift;
}

/// Reads the arguments, in order, into the options.
class ArgumentReader {
public:
  explicit ArgumentReader(const std::vector<std::string>& commandLine) : arguments(commandLine) {}

  std::variant<HostOptions, UsageError> read() {
    while (next < arguments.size() && !readingEnded) {
      if (std::optional<UsageError> error = readNext())
        return *error;
    }
    // Runs after the loop because --version ends the reading at once, leaving the arguments behind
    // it unread; only the count of all arguments shows whether it stood alone.
    if (std::optional<UsageError> error = versionNotAlone())
      return *error;
    return options;
  }

private:
  /// Takes in the next argument, and what follows it for --module and run.
  std::optional<UsageError> readNext() {
    // The index moves on before the argument is looked at, so the methods called below find the
    // option's value, or the rest of run's arguments, at `next`.
    const std::string& argument = arguments[next++];
    if (endsReading(argument))
      return std::nullopt;
    if (argument == "--keep-loaded") {
      options.keepLoaded = true;
      return std::nullopt;
    }
    if (argument == "--module")
      return readModulePath();
    if (argument == "--demo")
      return choose(DemoMode{}, argument);
    // Comes after every option known here, so it also refuses a lone "-", and run's own options
    // when they stand before the word "run".
    if (!argument.empty() && argument.front() == '-')
      return UsageError{"unknown option \"" + argument + "\""};
    if (argument == "run")
      return readRun(argument);
    // An empty inputPath means standard input, so an empty FILE argument must not get through as a
    // path: it would silently read the wrong input.
    if (argument.empty())
      return UsageError{"the input file's name is empty"};
    return choose(ReplayMode{argument}, argument);
  }

  /// Takes "--help" or "-h", which end the reading wherever they stand before a run's command,
  /// and "--version", which stands alone; false for any other argument.
  bool endsReading(const std::string& argument) {
    // Sets the mode directly instead of through choose(), so that "--demo --help" prints the help
    // rather than reporting two modes.
    if (argument == "--help" || argument == "-h")
      options.mode = HelpMode{};
    else if (argument == "--version")
      options.mode = VersionMode{};
    else
      return false;
    readingEnded = true;
    return true;
  }

  /// The usage error of "--version" given with another argument, naming the first other one.
  std::optional<UsageError> versionNotAlone() const {
    if (!std::holds_alternative<VersionMode>(options.mode) || arguments.size() == 1)
      return std::nullopt;
    // With "--version --demo" the other argument is the second, with "--demo --version" the first;
    // both name "--demo". The size check above makes sure that index 1 exists.
    const std::string& other = arguments[arguments[0] == "--version" ? 1 : 0];
    return UsageError{"--version takes no other argument, yet \"" + other + "\" was given"};
  }

  /// Takes the mode that `argument` asks for, the one such argument the command line has.
  std::optional<UsageError> choose(Mode mode, const std::string& argument) {
    // The mode alone cannot tell whether one was chosen, since it starts as ReplayMode;
    // modeArgument can. The same argument given twice, such as "--demo --demo", is refused as
    // well.
    if (modeArgument)
      return UsageError{"one of FILE, --demo and run at most, yet both \"" + *modeArgument + "\" and \"" + argument +
                        "\" were named"};
    options.mode = std::move(mode);
    modeArgument = argument;
    return std::nullopt;
  }

  std::optional<UsageError> readModulePath() {
    // The count is tested first, so that a trailing "--module" never indexes past the end. An
    // empty path is refused here, and refusedValue then quotes it as "".
    if (next == arguments.size() || arguments[next].empty())
      return refusedValue("--module needs a path");
    options.modulePaths.push_back(arguments[next++]);
    return std::nullopt;
  }

  /// The option's value, the next argument, as `parse` reads it, and taken; nullopt, with
  /// nothing taken, when there is none or `parse` cannot read it.
  template <typename Parse> auto takeValue(Parse&& parse) {
    // `parse` has to return an optional: nullopt converts to that type in the other branch, so a
    // missing value and an unreadable one look the same to the caller.
    auto value = next < arguments.size() ? parse(arguments[next]) : std::nullopt;
    if (value)
      ++next;
    return value;
  }

  /// The usage error of an option whose value cannot be read: what it needs, then the value
  /// given, when there is one.
  UsageError refusedValue(const std::string& needs) const {
    // Relies on takeValue having left `next` on the refused value: "--level loud" ends in `, not
    // "loud"`, while "--level" as the last argument gives only what it needs.
    return UsageError{needs + (next < arguments.size() ? ", not \"" + arguments[next] + "\"" : std::string())};
  }

  /// Takes every argument that is left: run's options, MESSAGE, "--" and the command.
  std::optional<UsageError> readRun(const std::string& word) {
    // Has to come before std::get below, which throws unless the mode holds a RunMode.
    if (std::optional<UsageError> error = choose(RunMode{}, word))
      return error;
    RunMode& run = std::get<RunMode>(options.mode);
    // Kept apart from run.message, so that an empty MESSAGE, which is accepted, differs from none
    // at all.
    std::optional<std::string> message;
    while (next < arguments.size()) {
      const std::string& argument = arguments[next++];
      // A match puts another alternative into options.mode and so destroys the RunMode that `run`
      // refers to; `run` must not be used after that, hence the immediate return.
      if (endsReading(argument))
        return std::nullopt;
      if (argument == "--") {
        if (!message)
          return UsageError{"run needs a MESSAGE before \"--\""};
        if (next == arguments.size())
          return UsageError{"run needs a command after \"--\""};
        run.message = *message;
        // Copied without being looked at, so a "--help" or a second "--" in here belongs to the
        // command. The check above ensures that at least the program is there.
        run.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
        // Marks the command's arguments as taken; otherwise the loop in read() would go on to read
        // them as the host's own.
        next = arguments.size();
        return std::nullopt;
      }
      if (std::optional<UsageError> error = readRunArgument(argument, run, message))
        return error;
    }
    return UsageError{message ? "run needs \"--\" and a command after MESSAGE"
                              : "run needs a MESSAGE, \"--\" and a command"};
  }

  /// An option of run, or its MESSAGE. Before MESSAGE, an argument starting with "--" is an
  /// option; any other is the message, so that a message may start with a single "-".
  std::optional<UsageError> readRunArgument(const std::string& argument, RunMode& run,
                                            std::optional<std::string>& message) {
    // Applies to options too: in "run Build --show-output -- make" the option comes too late and
    // is named as a second message. The caller handles "--", "--help" and "-h" first, so they
    // never arrive here.
    if (message)
      return UsageError{"run takes one MESSAGE before \"--\", yet both \"" + *message + "\" and \"" + argument +
                        "\" were named"};
    if (argument == "--show-output") {
      run.showOutput = true;
    } else if (argument == "--level") {
      const std::optional<Level> level = takeValue(levelNamed);
      if (!level)
        return refusedValue("--level needs one of error, warning, info or debug");
      run.level = *level;
    } else if (argument == "--timeout") {
      return readTimeLimit(run);
    } else if (argument == "--no-time") {
      run.showTime = false;
    } else if (argument == "--keep-output") {
      return readKeptOutput(run);
    } else if (argument.rfind("--", 0) == 0) {
      // Tested after the known options, and only for two dashes: "-x" becomes the message, "--x"
      // is an error.
      return UsageError{"unknown option \"" + argument + "\" for run"};
    } else {
      message = argument;
    }
    return std::nullopt;
  }

  /// The duration after "--timeout"; 0 leaves the command without a limit.
  std::optional<UsageError> readTimeLimit(RunMode& run) {
    const std::optional<TimeLimit> limit = takeValue(parseTimeLimit);
    if (!limit)
      return refusedValue("--timeout needs a duration such as 90, 90s, 5m or 1h");
    // An empty timeLimit is the one form of "no limit", so zero is turned into it. The last
    // --timeout counts: "--timeout 5m --timeout 0" leaves no limit.
    run.timeLimit = limit->length.count() > 0 ? limit : std::nullopt;
    return std::nullopt;
  }

  // Replaces the default of 17 MiB; "4K" stores 4096, and "0" is accepted and stored as 0.
  std::optional<UsageError> readKeptOutput(RunMode& run) {
    const std::optional<std::uint64_t> size = takeValue(byteSize);
    if (!size)
      return refusedValue("--keep-output needs a size such as 17M, 512K or 4096");
    run.keptOutput = *size;
    return std::nullopt;
  }

  // A reference, not a copy: the caller's vector must outlive the reader and stay unchanged while
  // it reads.
  const std::vector<std::string>& arguments;
  // Index of the first argument not yet taken; equal to the count once all are.
  std::size_t next = 0;
  HostOptions options;
  /// The argument that chose the mode, FILE, "--demo" or "run", once one has.
  std::optional<std::string> modeArgument;
  // Set by endsReading alone; it stops the loop in read() also when the match came from within
  // readRun.
  bool readingEnded = false;
};

} // namespace

// The reader lives for this one call, and the result holds its own copies of the strings, so it
// may outlive `arguments`.
std::variant<HostOptions, UsageError> parseCommandLine(const std::vector<std::string>& arguments) {
  return ArgumentReader(arguments).read();
}

const char* usageText() { return usage; }

// NUV_VERSION has to be a macro for a string literal, as the three pieces are joined at compile
// time.
std::string versionText() { return "nuv_host " NUV_VERSION "\n"; }

} // namespace nuv_host
