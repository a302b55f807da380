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
  return text;
}

struct OptionsCase {
  const char* name;
  Arguments arguments;
  HostOptions expected;
};

void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

class CommandLineOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLineOptions, AreReadInOrder) {
  const auto parsed = parseCommandLine(GetParam().arguments);
  ASSERT_TRUE(std::holds_alternative<HostOptions>(parsed)) << std::get<UsageError>(parsed).message;
  EXPECT_EQ(describe(std::get<HostOptions>(parsed)), describe(GetParam().expected));
}

HostOptions withModules(std::vector<std::string> paths, std::string input = "") {
  HostOptions options;
  options.modulePaths = std::move(paths);
  options.inputPath = std::move(input);
  return options;
}

HostOptions with(bool HostOptions::*flag) {
  HostOptions options;
  options.*flag = true;
  return options;
}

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
                      OptionsCase{"ModulePathLookingLikeAnOption", {"--module", "--demo"}, withModules({"--demo"})}),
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
  ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << describe(std::get<HostOptions>(parsed));
  EXPECT_EQ(std::get<UsageError>(parsed).message, GetParam().message);
}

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
        ErrorCase{"ErrorBeforeHelp", {"--bogus", "--help"}, "unknown option \"--bogus\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
