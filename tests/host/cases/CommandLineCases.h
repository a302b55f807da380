/*
 * Holds tables that pair a command line with the options it must give or with the exact usage
 * error. Small builders make the expected values, each starting from default options and changing
 * only what the row is about, so a row shows just its difference. Further builders word the
 * errors, which keeps rows with the same kind of mistake in step. The last function picks the help
 * and version rows out of both success tables.
 */
#ifndef NUV_TESTS_COMMANDLINECASES_H
#define NUV_TESTS_COMMANDLINECASES_H

// The command lines the host is tried on, once for its parser and once for the shipped
// program: what each asks the host to do, or the usage error it gets.

#include "CommandLine.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace command_line_cases {

using nuv_host::HostOptions;
using Arguments = std::vector<std::string>;

// A command line that must be accepted, with the complete options expected from it; whatever a row
// does not set must keep its default.
struct ParsedCase {
  const char* name;
  Arguments arguments;
  HostOptions expected;
};

// Makes a failing case print as its name rather than as raw bytes.
inline void PrintTo(const ParsedCase& c, std::ostream* out) { *out << c.name; }

// A command line that must be turned down. The message is given in full, so a change of wording in
// the parser has to be made here as well.
struct UsageErrorCase {
  const char* name;
  Arguments arguments;
  std::string message; ///< As the parser words it; the host adds "nuv_host: " and the hint.
};

inline void PrintTo(const UsageErrorCase& c, std::ostream* out) { *out << c.name; }

// The options for replaying events. An empty input is what a command line without FILE is expected
// to give, and an empty list of paths stands for no --module at all.
inline HostOptions withModules(std::vector<std::string> paths, std::string input = "") {
  HostOptions options;
  options.modulePaths = std::move(paths);
  options.mode = nuv_host::ReplayMode{std::move(input)};
  return options;
}

// The options for a mode with no module named.
inline HostOptions inMode(nuv_host::Mode mode, bool keepLoaded = false) {
  HostOptions options;
  options.mode = std::move(mode);
  options.keepLoaded = keepLoaded;
  return options;
}

// The defaults match a run without options: level info and output not shown. The other settings of
// RunMode keep their own defaults, which stepWith can change.
inline nuv_host::RunMode step(std::string message, std::vector<std::string> command,
                              nuv_host::Level level = nuv_host::Level::Info, bool showOutput = false) {
  nuv_host::RunMode run;
  run.level = level;
  run.showOutput = showOutput;
  run.message = std::move(message);
  run.command = std::move(command);
  return run;
}

/// "run m -- c" with what `change` makes of its options.
template <typename Change> nuv_host::RunMode stepWith(Change&& change) {
  // Starts from the message "m" and the command "c", the same words runWith puts on its command
  // line, so the two match in a row.
  nuv_host::RunMode run = step("m", {"c"});
  change(run);
  return run;
}

// Expects both the limit in milliseconds and its text for the user, since the parser produces the
// two together: "1.5m" becomes 90000 and "1.5 min".
inline nuv_host::RunMode limited(long milliseconds, std::string shown) {
  return stepWith([&](nuv_host::RunMode& run) {
    run.timeLimit = nuv_host::TimeLimit{nuv_host::milliseconds(milliseconds), std::move(shown)};
  });
}

// Takes the size in bytes, after any K, M or G has been worked out.
inline nuv_host::RunMode keeping(std::uint64_t bytes) {
  return stepWith([bytes](nuv_host::RunMode& run) { run.keptOutput = bytes; });
}

/// "run OPTION VALUE m -- c".
inline Arguments runWith(const std::string& option, const std::string& value) {
  // The option stands after "run" and before the message, where options for run are read.
  return {"run", option, value, "m", "--", "c"};
}

// withModules sets replay mode first; the next assignment replaces it, so only the module paths
// remain from that call.
inline HostOptions running(nuv_host::RunMode run, std::vector<std::string> modules = {}) {
  HostOptions options = withModules(std::move(modules));
  options.mode = std::move(run);
  return options;
}

inline const nuv_host::HelpMode helpMode{};
inline const nuv_host::VersionMode versionMode{};

// Arguments are read from left to right. --help ends the reading, so "--bogus" after it is no
// error, while the word after --module is taken as a path even if it looks like an option. Module
// paths keep their order, and the input file may stand between them.
inline const std::vector<ParsedCase> optionCases{
    {"NothingReadsStandardInputWithTheDefaultModule", {}, HostOptions{}},
    {"InputFile", {"events.txt"}, withModules({}, "events.txt")},
    {"Demo", {"--demo"}, inMode(nuv_host::DemoMode{})},
    {"KeepLoaded", {"--keep-loaded"}, inMode(nuv_host::ReplayMode{}, true)},
    {"KeepLoadedWithTheDemo", {"--demo", "--keep-loaded"}, inMode(nuv_host::DemoMode{}, true)},
    {"Help", {"--help"}, inMode(helpMode)},
    {"HelpEndsTheReading", {"--help", "--bogus", "a", "b"}, inMode(helpMode)},
    {"HelpAfterAModeEndsTheReading", {"--demo", "--help", "--bogus"}, inMode(helpMode)},
    {"ModulesInOrder", {"--module", "b.so", "in.txt", "--module", "/a.so"}, withModules({"b.so", "/a.so"}, "in.txt")},
    {"ModulePathLookingLikeAnOption", {"--module", "--demo"}, withModules({"--demo"})},
    {"Version", {"--version"}, inMode(versionMode)},
    {"HelpBeforeVersionEndsTheReading", {"--help", "--version"}, inMode(helpMode)},
};

// A duration without a unit is in seconds. "0.0001s" is a tenth of a millisecond and must become
// 1, not 0, because a limit of zero means none. Sizes count in powers of 1024, in either case of
// letter: "512K" is 524288 and "17m" is 17825792. The 2 GiB value is shifted as 64 bits, since it
// does not fit a 32-bit int. When --level is repeated, the last one counts.
inline const std::vector<ParsedCase> runCases{
    {"MessageAndCommand", {"run", "Build", "--", "make", "-j", "4"}, running(step("Build", {"make", "-j", "4"}))},
    {"OptionsAndModules",
     {"--module", "m.so", "run", "--show-output", "--level", "warning", "Msg", "--", "cmd"},
     running(step("Msg", {"cmd"}, nuv_host::Level::Warning, true), {"m.so"})},
    {"EveryLevel", {"run", "--level", "error", "--level", "debug", "m", "--", "c"},
     running(step("m", {"c"}, nuv_host::Level::Debug))},
    {"CommandTakesWhateverFollows", {"run", "m", "--", "c", "--help", "--", "run"},
     running(step("m", {"c", "--help", "--", "run"}))},
    {"MessageStartingWithOneDash", {"run", "-x", "--", "c"}, running(step("-x", {"c"}))},
    {"EmptyMessage", {"run", "", "--", "c"}, running(step("", {"c"}))},
    {"EmptyCommand", {"run", "m", "--", ""}, running(step("m", {""}))},
    {"HelpBeforeTheCommand", {"run", "m", "--help", "--", "c"}, inMode(helpMode)},
    {"AFileNamedRunIsGivenAsAPath", {"./run"}, withModules({}, "./run")},
    {"ShortHelp", {"-h"}, inMode(helpMode)},
    {"ShortHelpBeforeTheCommand", {"run", "m", "-h", "--", "c"}, inMode(helpMode)},
    {"TimeLimitOfSeconds", runWith("--timeout", "90"), running(limited(90000, "90 s"))},
    {"TimeLimitOfSecondsNamed", runWith("--timeout", "90s"), running(limited(90000, "90 s"))},
    {"TimeLimitOfMinutes", runWith("--timeout", "5m"), running(limited(300000, "5 min"))},
    {"TimeLimitOfAnHour", runWith("--timeout", "1h"), running(limited(3600000, "1 h"))},
    {"TimeLimitWithAFraction", runWith("--timeout", "1.5m"), running(limited(90000, "1.5 min"))},
    {"TimeLimitOfAFractionOfASecond", runWith("--timeout", "0.25"), running(limited(250, "0.25 s"))},
    {"TimeLimitShorterThanTheClockCounts", runWith("--timeout", "0.0001s"), running(limited(1, "0.0001 s"))},
    {"TimeLimitOfZeroIsNone", runWith("--timeout", "0"), running(step("m", {"c"}))},
    {"TimeLimitOfZeroMinutesIsNone", runWith("--timeout", "0.0m"), running(step("m", {"c"}))},
    {"NoTime", {"run", "--no-time", "m", "--", "c"},
     running(stepWith([](nuv_host::RunMode& run) { run.showTime = false; }))},
    {"KeptOutputInBytes", runWith("--keep-output", "4096"), running(keeping(4096))},
    {"KeptOutputInKibibytes", runWith("--keep-output", "512K"), running(keeping(512 << 10))},
    {"KeptOutputInMebibytes", runWith("--keep-output", "17m"), running(keeping(17 << 20))},
    {"KeptOutputInGibibytes", runWith("--keep-output", "2G"), running(keeping(std::uint64_t{2} << 30))},
    {"NoOutputKept", runWith("--keep-output", "0"), running(keeping(0))},
};

/// What the usage error says when two arguments each choose a mode.
inline std::string twoModes(const std::string& first, const std::string& second) {
  // The order of the names matters: the first is the one that came first on the command line.
  return "one of FILE, --demo and run at most, yet both \"" + first + "\" and \"" + second + "\" were named";
}

inline std::string badTimeLimit(const std::string& given) {
  // Quotes the value exactly as given, an empty one as "". When there is no value at all, the
  // message ends before the comma, so that row spells it out itself.
  return "--timeout needs a duration such as 90, 90s, 5m or 1h, not \"" + given + "\"";
}

inline std::string badKeptOutput(const std::string& given) {
  // Serves malformed sizes and sizes out of range alike; the user sees the same words for both.
  return "--keep-output needs a size such as 17M, 512K or 4096, not \"" + given + "\"";
}

inline std::string versionNotAlone(const std::string& other) {
  // Names a single argument: the one that follows --version, or the first one on the line when
  // --version comes later. After "--module m.so" that is "--module", not the path.
  return "--version takes no other argument, yet \"" + other + "\" was given";
}

inline std::string badLevel(const std::string& given) {
  // Level names are matched in lower case only, so "INFO" gets this message too.
  return "--level needs one of error, warning, info or debug, not \"" + given + "\"";
}

// The first mistake from the left decides: "--bogus --help" is an error, though "--help --bogus"
// shows the help. In "a.txt run" the clash of modes is reported before the lack of a message. A
// value such as "-5" belongs to its option and is judged as a value, not as an unknown option.
// 99999999999G is about 1.07e20 bytes, more than 64 bits can count, and must be turned down rather
// than wrap around.
inline const std::vector<UsageErrorCase> usageErrorCases{
    {"UnknownOption", {"--verbose"}, "unknown option \"--verbose\""},
    {"OptionWithValueAttached", {"--module=a.so"}, "unknown option \"--module=a.so\""},
    {"SingleDash", {"-"}, "unknown option \"-\""},
    {"ModuleWithoutPath", {"--module"}, "--module needs a path"},
    {"ModuleWithEmptyPath", {"--module", "", "in.txt"}, "--module needs a path, not \"\""},
    {"EmptyInputFileName", {""}, "the input file's name is empty"},
    {"TwoInputFiles", {"a.txt", "b.txt"}, twoModes("a.txt", "b.txt")},
    {"DemoAfterAnInputFile", {"a.txt", "--demo"}, twoModes("a.txt", "--demo")},
    {"DemoBeforeAnInputFile", {"--demo", "a.txt"}, twoModes("--demo", "a.txt")},
    {"ErrorBeforeHelp", {"--bogus", "--help"}, "unknown option \"--bogus\""},
    {"RunAlone", {"run"}, "run needs a MESSAGE, \"--\" and a command"},
    {"RunWithoutSeparator", {"run", "m"}, "run needs \"--\" and a command after MESSAGE"},
    {"RunWithoutCommand", {"run", "m", "--"}, "run needs a command after \"--\""},
    {"RunWithoutMessage", {"run", "--", "c"}, "run needs a MESSAGE before \"--\""},
    {"RunWithTwoMessages", {"run", "a", "b", "--", "c"},
     "run takes one MESSAGE before \"--\", yet both \"a\" and \"b\" were named"},
    {"RunWithUnknownOption", {"run", "--verbose", "m", "--", "c"}, "unknown option \"--verbose\" for run"},
    {"RunWithUnknownLevel", {"run", "--level", "fatal", "m", "--", "c"}, badLevel("fatal")},
    {"RunWithLevelInCapitals", {"run", "--level", "INFO", "m", "--", "c"}, badLevel("INFO")},
    {"RunWithLevelEmpty", {"run", "--level", "", "m", "--", "c"}, badLevel("")},
    {"RunWithLevelMissing", {"run", "--level"}, "--level needs one of error, warning, info or debug"},
    {"RunAfterAnInputFile", {"a.txt", "run"}, twoModes("a.txt", "run")},
    {"RunWithDemo", {"--demo", "run", "m", "--", "c"}, twoModes("--demo", "run")},
    {"TimeLimitMissing", {"run", "--timeout"}, "--timeout needs a duration such as 90, 90s, 5m or 1h"},
    {"TimeLimitNoNumber", runWith("--timeout", "soon"), badTimeLimit("soon")},
    {"TimeLimitUnknownUnit", runWith("--timeout", "5d"), badTimeLimit("5d")},
    {"TimeLimitInMilliseconds", runWith("--timeout", "5ms"), badTimeLimit("5ms")},
    {"TimeLimitNegative", runWith("--timeout", "-5"), badTimeLimit("-5")},
    {"TimeLimitEndingInAPoint", runWith("--timeout", "1."), badTimeLimit("1.")},
    {"TimeLimitStartingWithAPoint", runWith("--timeout", ".5"), badTimeLimit(".5")},
    {"TimeLimitWithASpace", runWith("--timeout", "5 m"), badTimeLimit("5 m")},
    {"TimeLimitWithAnExponent", runWith("--timeout", "1e3"), badTimeLimit("1e3")},
    {"TimeLimitEmpty", runWith("--timeout", ""), badTimeLimit("")},
    {"TimeLimitTooLong", runWith("--timeout", "99999999999h"), badTimeLimit("99999999999h")},
    {"KeptOutputMissing", {"run", "--keep-output"}, "--keep-output needs a size such as 17M, 512K or 4096"},
    {"KeptOutputNoNumber", runWith("--keep-output", "all"), badKeptOutput("all")},
    {"KeptOutputUnknownUnit", runWith("--keep-output", "5T"), badKeptOutput("5T")},
    {"KeptOutputWithAFraction", runWith("--keep-output", "1.5M"), badKeptOutput("1.5M")},
    {"KeptOutputNegative", runWith("--keep-output", "-1"), badKeptOutput("-1")},
    {"KeptOutputTooLarge", runWith("--keep-output", "99999999999G"), badKeptOutput("99999999999G")},
    {"VersionWithAnotherArgument", {"--version", "extra"}, versionNotAlone("extra")},
    {"VersionWithAnUnknownOption", {"--version", "--bogus"}, versionNotAlone("--bogus")},
    {"VersionBeforeHelp", {"--version", "--help"}, versionNotAlone("--help")},
    {"VersionTwice", {"--version", "--version"}, versionNotAlone("--version")},
    {"VersionAfterAMode", {"--demo", "--version"}, versionNotAlone("--demo")},
    {"VersionAfterAModule", {"--module", "m.so", "--version"}, versionNotAlone("--module")},
    {"VersionInRun", {"run", "m", "--version", "--", "c"}, versionNotAlone("run")},
};

/// The rows whose command line asks for --help or --version, which the host answers alone.
inline std::vector<ParsedCase> helpAndVersionCases() {
  // Returns copies, in table order with the option rows first, so the caller may keep or change
  // them.
  std::vector<ParsedCase> cases;
  // Goes through pointers to the tables, so that neither is copied just to be searched.
  for (const std::vector<ParsedCase>* table : {&optionCases, &runCases}) {
    for (const ParsedCase& c : *table) {
      // Chooses by the expected mode and not by the arguments. A row such as "run m -h -- c" is
      // therefore included, and one where "--help" is only an argument of the command to run is
      // left out.
      if (std::holds_alternative<nuv_host::HelpMode>(c.expected.mode) ||
          std::holds_alternative<nuv_host::VersionMode>(c.expected.mode))
        cases.push_back(c);
    }
  }
  return cases;
}

} // namespace command_line_cases

#endif
