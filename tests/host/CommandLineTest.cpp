/*
 * Feeds argument lists to parseCommandLine and checks which of its two results comes back:
 * HostOptions, or a UsageError with its exact message. Small builders put the expected options
 * together, and describe turns both sides into text before they are compared, so that a mismatch
 * shows as two readable lines. The cases are rows of tables handed to two parameterised fixtures,
 * one for each kind of result. The rows also pin down the order of reading: --help and --version
 * hide mistakes that come after them, but not one that comes before.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using nuv_host::HostOptions;
using nuv_host::parseCommandLine;
using nuv_host::UsageError;
using Arguments = std::vector<std::string>;

// The parsed and the expected options both pass through here, so the comparison sees only what
// this text holds: a member added to HostOptions needs a part here before a test can tell it
// apart. A flag leaves a word only when it is set.
std::string describe(const HostOptions& options) {
  std::string text = "modules [";
  for (const std::string& path : options.modulePaths)
    text += " " + path;
  text += " ] input \"" + options.inputPath + "\"";
  if (options.demo)
    text += " demo";
  if (options.keepLoaded)
    text += " keep-loaded";
  if (options.help)
    text += " help";
  if (options.version)
    text += " version";
  // Without a run nothing is added, so the case HelpBeforeTheCommand, which expects help alone,
  // fails if the parser still hands back the run it had begun to read.
  if (const auto& run = options.run) {
    text += " run level " + std::to_string(static_cast<int>(run->level)) + (run->showOutput ? " show-output" : "") +
            " message \"" + run->message + "\" command [";
    for (const std::string& argument : run->command)
      text += " \"" + argument + "\"";
    text += " ]";
  }
  return text;
}

// The name becomes the last part of the test's name, so it must be made of letters and digits and
// be unique within its table.
struct OptionsCase {
  const char* name;
  Arguments arguments;
  HostOptions expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

class CommandLineOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLineOptions, AreReadInOrder) {
  const auto parsed = parseCommandLine(GetParam().arguments);
  // The streamed part is evaluated only when the assertion fails, which is when a UsageError is
  // there to get. It has to be an ASSERT, as the std::get below would throw on the wrong
  // alternative.
  ASSERT_TRUE(std::holds_alternative<HostOptions>(parsed)) << std::get<UsageError>(parsed).message;
  EXPECT_EQ(describe(std::get<HostOptions>(parsed)), describe(GetParam().expected));
}

HostOptions withModules(std::vector<std::string> paths, std::string input = "") {
  HostOptions options;
  options.modulePaths = std::move(paths);
  options.inputPath = std::move(input);
  return options;
}

// Modules are taken as well, because --module options may stand before the word run.
HostOptions running(nuv_host::RunOptions run, std::vector<std::string> modules = {}) {
  HostOptions options = withModules(std::move(modules));
  options.run = std::move(run);
  return options;
}

// The braces fill RunOptions by position, so their order must follow that of its members. The
// default arguments are what a run without --level and --show-output is expected to give.
nuv_host::RunOptions step(std::string message, std::vector<std::string> command,
                          nuv_host::Level level = nuv_host::Level::Info, bool showOutput = false) {
  return {level, showOutput, std::move(message), std::move(command)};
}

// Takes a pointer to member, so that one builder serves demo, keepLoaded, help and version, with
// all else left at its default.
HostOptions with(bool HostOptions::*flag) {
  HostOptions options;
  options.*flag = true;
  return options;
}

// The word after --module is its path whatever it looks like, so "--demo" there names a module and
// sets no flag. Modules may stand on either side of the input file and keep their order. After
// --help, neither the unknown option nor the two file names "a" and "b" count as mistakes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineOptions,
    ::testing::Values(OptionsCase{"NothingReadsStandardInputWithTheDefaultModule", {}, HostOptions{}},
                      OptionsCase{"InputFile", {"events.txt"}, withModules({}, "events.txt")},
                      OptionsCase{"Demo", {"--demo"}, with(&HostOptions::demo)},
                      OptionsCase{"KeepLoaded", {"--keep-loaded"}, with(&HostOptions::keepLoaded)},
                      OptionsCase{"Help", {"--help"}, with(&HostOptions::help)},
                      OptionsCase{"HelpEndsTheReading", {"--help", "--bogus", "a", "b"}, with(&HostOptions::help)},
                      OptionsCase{"ModulesInOrder",
                                  {"--module", "b.so", "in.txt", "--module", "/a.so"},
                                  withModules({"b.so", "/a.so"}, "in.txt")},
                      OptionsCase{"ModulePathLookingLikeAnOption", {"--module", "--demo"}, withModules({"--demo"})},
                      OptionsCase{"Version", {"--version"}, with(&HostOptions::version)},
                      OptionsCase{"VersionEndsTheReading", {"--version", "--bogus"}, with(&HostOptions::version)}),
    [](const auto& info) { return std::string(info.param.name); });

// The first "--" ends the options of run, and what follows belongs to the command, a second "--"
// included. Of several --level options the last one counts: error and then debug gives Debug. An
// empty message or an empty command word is accepted as given, and "-x" passes as a message since
// it starts with one dash only.
INSTANTIATE_TEST_SUITE_P(
    Run, CommandLineOptions,
    ::testing::Values(
        OptionsCase{"MessageAndCommand", {"run", "Build", "--", "make", "-j", "4"},
                    running(step("Build", {"make", "-j", "4"}))},
        OptionsCase{"OptionsAndModules",
                    {"--module", "m.so", "run", "--show-output", "--level", "warning", "Msg", "--", "cmd"},
                    running(step("Msg", {"cmd"}, nuv_host::Level::Warning, true), {"m.so"})},
        OptionsCase{"EveryLevel", {"run", "--level", "error", "--level", "debug", "m", "--", "c"},
                    running(step("m", {"c"}, nuv_host::Level::Debug))},
        OptionsCase{"CommandTakesWhateverFollows", {"run", "m", "--", "c", "--help", "--", "run"},
                    running(step("m", {"c", "--help", "--", "run"}))},
        OptionsCase{"MessageStartingWithOneDash", {"run", "-x", "--", "c"}, running(step("-x", {"c"}))},
        OptionsCase{"EmptyMessage", {"run", "", "--", "c"}, running(step("", {"c"}))},
        OptionsCase{"EmptyCommand", {"run", "m", "--", ""}, running(step("m", {""}))},
        OptionsCase{"HelpBeforeTheCommand", {"run", "m", "--help", "--", "c"}, with(&HostOptions::help)},
        OptionsCase{"AFileNamedRunIsGivenAsAPath", {"./run"}, withModules({}, "./run")}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  Arguments arguments;
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class CommandLineErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrors, AreNamed) {
  const auto parsed = parseCommandLine(GetParam().arguments);
  // On failure this shows the options that were wrongly accepted.
  ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << describe(std::get<HostOptions>(parsed));
  EXPECT_EQ(std::get<UsageError>(parsed).message, GetParam().message);
}

// An empty path after --module is treated like a missing one. The word run is a command only while
// no input file has been named: after "a.txt" it counts as a second file, and the message says so.
// In ErrorBeforeHelp the unknown option comes first and is reported, the reverse of
// HelpEndsTheReading.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        ErrorCase{"UnknownOption", {"--verbose"}, "unknown option \"--verbose\""},
        ErrorCase{"OptionWithValueAttached", {"--module=a.so"}, "unknown option \"--module=a.so\""},
        ErrorCase{"SingleDash", {"-"}, "unknown option \"-\""},
        ErrorCase{"ModuleWithoutPath", {"--module"}, "--module needs a path"},
        ErrorCase{"ModuleWithEmptyPath", {"--module", "", "in.txt"}, "--module needs a path"},
        ErrorCase{"EmptyInputFileName", {""}, "the input file's name is empty"},
        ErrorCase{
            "TwoInputFiles", {"a.txt", "b.txt"}, "one input file at most, yet both \"a.txt\" and \"b.txt\" were named"},
        ErrorCase{"DemoWithInputFile", {"a.txt", "--demo"}, "--demo reads no input file, yet \"a.txt\" was named"},
        ErrorCase{"ErrorBeforeHelp", {"--bogus", "--help"}, "unknown option \"--bogus\""},
        ErrorCase{"RunAlone", {"run"}, "run needs a MESSAGE, \"--\" and a command"},
        ErrorCase{"RunWithoutSeparator", {"run", "m"}, "run needs \"--\" and a command after MESSAGE"},
        ErrorCase{"RunWithoutCommand", {"run", "m", "--"}, "run needs a command after \"--\""},
        ErrorCase{"RunWithoutMessage", {"run", "--", "c"}, "run needs a MESSAGE before \"--\""},
        ErrorCase{"RunWithTwoMessages", {"run", "a", "b", "--", "c"},
                  "run takes one MESSAGE before \"--\", yet both \"a\" and \"b\" were named"},
        ErrorCase{"RunWithUnknownOption", {"run", "--verbose", "m", "--", "c"}, "unknown option \"--verbose\" for run"},
        ErrorCase{"RunWithUnknownLevel", {"run", "--level", "loud", "m", "--", "c"},
                  "--level needs one of error, warning, info or debug"},
        ErrorCase{"RunWithLevelMissing", {"run", "--level"}, "--level needs one of error, warning, info or debug"},
        ErrorCase{"RunAfterAnInputFile", {"a.txt", "run"}, "one input file at most, yet both \"a.txt\" and \"run\" were named"},
        ErrorCase{"RunWithDemo", {"--demo", "run", "m", "--", "c"}, "--demo and run cannot go together"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
